#pragma once
// "Boîte à Idées": the ideas file serolis.txt in the working directory, handed to the user's
// preferred plain-text editor.

#include <QString>

inline const QString kIdeasFileName = QStringLiteral("serolis.txt");
// The kind of file the editor is chosen for.
inline constexpr char kIdeasFileType[] = "text/plain";

// The ideas file's absolute path: serolis.txt in the current working directory.
QString IdeasFilePath();

// Starts the desktop's default application for plain text (the freedesktop default for
// text/plain, as the user's mimeapps.list sets it) on the ideas file's absolute path, by the rules
// of the application's own desktop entry; never through a shell. Whether the file exists is not
// tested (an editor opens a new buffer of that name), the program writes nothing, and when there
// is no such application or it cannot be started nothing is shown. Returns once the editor has
// been started or refused, saying which: the window itself has nothing to do with the answer.
bool OpenIdeasFile();
