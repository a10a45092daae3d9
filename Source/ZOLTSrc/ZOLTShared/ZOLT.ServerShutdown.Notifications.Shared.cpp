/*
 * Builds the English texts for a scheduled and a canceled server shutdown, and registers the
 * notification payload's InitiatedByUserID property by name with its getter and setter.
 */
#include "ZOLT.ServerShutdown.Notifications.Shared.h"

#include "RTL/FormatUtils.h"

// Only the time of day enters the text, not the date: a shutdown at 17:30 reads "05:30 PM". In the
// format, nn is minutes, since mm means month.
QString TZOLTServerShutdownNotificationsConsts::InitUpd::Msg(TDateTime ShutdownTime,
                                                             const QString &RequestedBy) {
    // Fixed settings: the server and every workstation write the same text.
    return QStringLiteral("Server shutdown at ") +
           FormatDateTime(QStringLiteral("hh:nn ampm"), ShutdownTime, TFormatSettings()) +
           QStringLiteral(" requested by ") + RequestedBy;
}

QString TZOLTServerShutdownNotificationsConsts::Canceled::Msg(const QString &CanceledBy) {
    return QStringLiteral("Server shutdown has been canceled by ") + CanceledBy;
}

KV_BEGIN_CLASS(TZOLTServerShutdownNotificationsData, TZOLTNotificationsData)
    .Property("InitiatedByUserID", &TZOLTServerShutdownNotificationsData::InitiatedByUserID,
              &TZOLTServerShutdownNotificationsData::SetInitiatedByUserID);
KV_END_CLASS

TZOLTServerShutdownNotificationsData::TZOLTServerShutdownNotificationsData() = default;

TZOLTServerShutdownNotificationsData::~TZOLTServerShutdownNotificationsData() = default;
