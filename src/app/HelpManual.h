#pragma once
// The program's own manual, in French: a Markdown text built into the program as a resource
// (resources/help/manuel.md). Its tables of alert thresholds, interpretation rules, example
// profiles and reference documents, and its version, are made from the program's own tables
// whenever it is shown, so that the manual cannot say other than what the program applies.

#include <QString>
#include <QUrl>

// Where the manual's text lies among the program's resources.
inline const QString kManualResource = QStringLiteral(":/help/manuel.md");

// The manual as it is shown: the text of the resource with every table and the version put in
// where it names them ("<!-- serolis: seuils -->" and so on).
QString ManualMarkdown();

// A link of the manual to the reference document that a menu entry opens: "document:<entry>".
QUrl DocumentLink(const QString& entry);
// The menu entry a link of the manual names; an empty text for a link that names none.
QString LinkedDocumentEntry(const QUrl& link);
