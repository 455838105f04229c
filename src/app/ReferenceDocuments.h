#pragma once
// The external documents the menus and the manual open: every web address the program may hand to
// the desktop shell is in this one table.

#include <QByteArray>
#include <QString>
#include <vector>

struct ReferenceDocument {
    const char* Entry;     // the menu entry that opens it (component name)
    const char* Publisher; // the publisher the menu names ("" when the menu names none)
    const char* Document;  // what the document is, for a reader of this table
    const char* Address;   // the full address, plain HTTP, sent byte for byte as written here
};

// The fourteen documents of the "Bibliographie" menu, in menu order.
const std::vector<ReferenceDocument>& ReferenceDocuments();

// The document opened by a menu entry, or nullptr for an entry that opens none.
const ReferenceDocument* FindReferenceDocument(const QString& entry);

// Every web address the program may hand to the desktop: those of the fourteen documents.
std::vector<QByteArray> ShellAddresses();
