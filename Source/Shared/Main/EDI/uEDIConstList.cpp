/*
 * Turns a static table of codes and captions into a filled constant list.
 */
#include "EDI/uEDIConstList.h"

#include <QCoreApplication>

TEDIConstListStr::TEDIConstListStr(const char *Context, std::span<const TEDIConstEntry> Entries,
                                   bool CodeInCaption)
    : TZOLTConstListStr(int(Entries.size())) {
    for (const TEDIConstEntry &Entry : Entries) {
        const QString ID = QString::fromLatin1(Entry.ID);
        // Translated once, while the list is built; the list receives the finished text, not the
        // key.
        const QString Caption = QCoreApplication::translate(Context, Entry.Caption);
        AddItem(ID, CodeInCaption ? ID + QStringLiteral(" - ") + Caption : Caption);
    }
}

TEDIConstListStr::~TEDIConstListStr() = default;
