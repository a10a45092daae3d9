#pragma once

// The EDI files the object manager keeps for the billing windows (claim batches, remits, audit
// trails), read back by their ObjManID.

#include <QByteArray>
#include <QString>

class QWidget;

// The file kept under ObjManID into Bytes (its data type into DataType where given); false where
// the ID is empty or no object manager or object answers. An ID the server does not store
// throws as the object manager does.
bool ReadStoredEDIFile(const QString &ObjManID, QByteArray &Bytes, int *DataType = nullptr);

// Opens the file kept under ObjManID in a new EDI viewer, an MDI child centred on ParentForm;
// false where none is kept.
bool ViewStoredEDIFile(const QString &ObjManID, QWidget *ParentForm);
