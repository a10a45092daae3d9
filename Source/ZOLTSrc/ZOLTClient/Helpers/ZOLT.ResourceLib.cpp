#include "ZOLT.ResourceLib.h"

#include "uZOLTLib.h"

#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "UI/Resources.h"

#include <QByteArray>

KV_DEFINE_EXCEPTION(EResNotFound)

void ZOLTResourceLib::GetStream(TStream *Stream, std::uint32_t Instance,
                                const QString &ResourceType, const QString &ResourceName) {
    if (!Stream)
        throw EAssertionFailed(QStringLiteral("Assertion failed: Stream is not assigned"));
    QByteArray data;
    if (!LoadResourceData(Instance, ResourceName, ResourceType, data))
        throw EResNotFound(QStringLiteral("Resource %1 not found").arg(ResourceName));
    Stream->WriteBytes(data);
}

QString ZOLTResourceLib::GetText(std::uint32_t Instance, const QString &ResourceName,
                                 const QString &ResourceType) {
    TMemoryStream stream;
    GetStream(&stream, Instance, ResourceType, ResourceName);
    stream.Seek(0, TSeekOrigin::soBeginning);
    TStringList lines;
    lines.LoadFromStream(stream);
    return ZOLTLib::RemoveTrailingCRLF(lines.Text());
}
