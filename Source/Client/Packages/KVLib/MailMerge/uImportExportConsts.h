#pragma once

#include "KVLibGlobal.h"

#include <QString>

// The names of the import/export files: the framework's envelope (declaration, version,
// manifest and data items), the product's root element, and per import type its type ID and
// element names. Files written by one installation are read by another, so none may change.

struct KVLIB_EXPORT TZOLTImportExportXMLConsts {
    QString XMLDeclaration;
    int Version = 1;
    QString Version_;
    QString Description;
    QString Manifest;
    QString Items;
    QString Item;
    QString ID;
    QString TypeID;
    QString ImportData;
    QString Data;
};
KVLIB_EXPORT const TZOLTImportExportXMLConsts &ZOLTImportExportXMLConsts();

struct KVLIB_EXPORT TImportExportXMLConsts {
    QString Root;
};
KVLIB_EXPORT const TImportExportXMLConsts &ImportExportXMLConsts();

struct KVLIB_EXPORT TImportExportMailMergeConsts {
    QString TypeID;
    int Version = 1;
    QString MailMergeTemplates;
    QString Count;
    QString MailMergeTemplate;
    QString Name;
    QString MMType;
    QString XMLData;
    QString ObjType;
    QString ObjComp;
    QString ObjData;
    QString UserDefFields;
    QString UserDefField;
    QString FieldType;
    QString DefaultValue;
    QString UserVariableID;
    QString OrderID;
    QString ChoiceValues;
};

struct KVLIB_EXPORT TImportExportMainConsts {
    TImportExportMailMergeConsts MailMerge;
};
KVLIB_EXPORT const TImportExportMainConsts &ImportExportMainConsts();
