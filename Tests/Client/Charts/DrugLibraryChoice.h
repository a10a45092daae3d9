#pragma once

// A drug chosen the way a user chooses one from the drug library opened for a choice.

#include "UiTestSupport.h"

#include "uDrugManager.h"

#include "DB/DBClient.h"
#include "UI/Inspector.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

// The library searched by the name typed into its criterion and its first row chosen.
inline void ChooseInDrugLibrary(TfrmDrugManager *Library, const QString &Name) {
    ASSERT_TRUE(Library);
    Library->rowDrugName->SetText(Name);
    ClickToolbarItem(Library->barSearch, Library->itmSearch);
    ASSERT_FALSE(Library->cdsSearch->IsEmpty()) << Name.toStdString();
    ClickToolbarItem(Library->barManage, Library->itmSelect);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
