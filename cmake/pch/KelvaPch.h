// Precompiled once for every library and program: the standard and Qt headers most units
// include, and the platform layer's base headers, which change seldom. Nothing here may
// depend on which library includes it (see KVRtlGlobal.h). Qt headers are named with their
// module, so a unit that cannot use the precompiled form still finds them.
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

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QVariant>

#include <QtGui/QAction>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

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
