// Precompiled once for every library and program: the standard and Qt headers most units
// include, and the platform layer's base headers, which change seldom. Nothing here may
// depend on which library includes it (see KVRtlGlobal.h).
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <QAction>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "RTL/Collections.h"
#include "RTL/Components.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/GUID.h"
#include "RTL/Interfaces.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "RTL/Variants.h"
#include "RO/RO.h"
#include "DB/DB.h"
