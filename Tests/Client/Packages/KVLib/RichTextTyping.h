#pragma once

#include "KeyTyping.h"

#include "UI/RichViewEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>

// Pages typed into the editor, a page break between them.
inline void TypePages(TRichViewEdit &Edit, const QStringList &Pages) {
    for (int I = 0; I < Pages.size(); ++I) {
        if (I > 0)
            Edit.InsertPageBreak();
        TypeText(&Edit, Pages[I]);
    }
}
