/*
 * Declares the tree that holds audit trails: a wrapper holds trails, a trail holds claims, and a
 * claim holds line items. Plain values are read and set through accessors, while nested objects
 * are reached through their getter and changed in place. A new member joins the stream only once
 * the class's registration block names it too.
 */
#pragma once

#include "uZOLTPersistentObjects.h"

#include "RTL/Currency.h"

#include <QString>

// The audit trails a reader hands to the billing server, and the server reads back: the
// published properties, in their order here, are the stream. Every object owns its lists,
// message texts and date fields.

class TAuditTrailStringEx : public TZOLTPersistentStringEx {
    KV_CLASS(TAuditTrailStringEx, TZOLTPersistentStringEx)

public:
    // The line Code + ": " + Desc (Code untrimmed), only when Code is not blank.
    void AddCodeDescIfNotBlank(const QString &Code, const QString &Desc);
};

// A line item has an amount and a message but no accepted flag; acceptance is recorded on the
// claim and on the trail.
class TAuditTrailLineItem : public TZOLTPersistent {
    KV_CLASS(TAuditTrailLineItem, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(Currency, LineItemAmount)
    ZOLT_PERSISTENT_OBJECT(TAuditTrailStringEx, LineItemMessage)
    ZOLT_PERSISTENT_VALUE(QString, ProcedureCode)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentDateTimeField, ServiceDateStart)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentDateTimeField, ServiceDateEnd)

public:
    TAuditTrailLineItem();
};

class TAuditTrailLineItemList : public TZOLTPersistentList<TAuditTrailLineItem> {};

// ClaimAccepted and the trail's BatchAccepted are separate members, and nothing in these classes
// keeps them in step.
class TAuditTrailClaim : public TZOLTPersistent {
    KV_CLASS(TAuditTrailClaim, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(bool, ClaimAccepted)
    ZOLT_PERSISTENT_VALUE(Currency, ClaimAmount)
    ZOLT_PERSISTENT_OBJECT(TAuditTrailStringEx, ClaimMessage)
    ZOLT_PERSISTENT_OBJECT(TAuditTrailLineItemList, LineItemList)
    ZOLT_PERSISTENT_VALUE(int, PatientID)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentDateTimeField, ServiceDateStart)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentDateTimeField, ServiceDateEnd)

public:
    TAuditTrailClaim();
};

class TAuditTrailClaimList : public TZOLTPersistentList<TAuditTrailClaim> {};

// AuditTrailMessage is a plain QString, unlike the messages of claims and line items, so
// AddCodeDescIfNotBlank is not available at this level.
class TAuditTrail : public TZOLTPersistent {
    KV_CLASS(TAuditTrail, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(Currency, AcceptedAmount)
    ZOLT_PERSISTENT_VALUE(int, AcceptedClaims)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentDateTimeField, AuditTrailDate)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentDateTimeField, DateReceived)
    ZOLT_PERSISTENT_VALUE(QString, RawFileData)
    ZOLT_PERSISTENT_VALUE(QString, AuditTrailMessage)
    ZOLT_PERSISTENT_VALUE(bool, BatchAccepted)
    ZOLT_PERSISTENT_OBJECT(TAuditTrailClaimList, ClaimList)
    ZOLT_PERSISTENT_VALUE(int, ClaimProfileID)
    ZOLT_PERSISTENT_VALUE(QString, OriginalFilename)
    ZOLT_PERSISTENT_VALUE(bool, PlainText)
    ZOLT_PERSISTENT_VALUE(Currency, RejectedAmount)
    ZOLT_PERSISTENT_VALUE(int, RejectedClaims)

public:
    TAuditTrail();
};

class TAuditTrailList : public TZOLTPersistentList<TAuditTrail> {};

// Gives a list of trails a persistent root object of its own. Its one property is Items, so a
// wrapped list and a single trail have different stream layouts.
class TAuditTrailListWrapper : public TZOLTPersistent {
    KV_CLASS(TAuditTrailListWrapper, TZOLTPersistent)
    ZOLT_PERSISTENT_OBJECT(TAuditTrailList, Items)
};
