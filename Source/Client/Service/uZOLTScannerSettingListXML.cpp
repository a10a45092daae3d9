#include "uZOLTScannerSettingListXML.h"

#include "uClientSvcSettingsFile.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QDomDocument>

#include <vector>

namespace {

const QString SSettingEntry = QStringLiteral("ScannerSetting");

double FloatOrZero(const QString &Text) {
    double value = 0;
    return TryStrToFloat(Text, value) ? value : 0;
}

qint32 IntOrZero(const QString &Text) {
    bool ok = false;
    const qint32 value = Text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool StrictBoolean(const QString &Text) {
    bool value = false;
    if (!ClientSvcParseBoolean(Text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(Text));
    return value;
}

} // namespace

TZOLTScannerSettingListXML::TZOLTScannerSettingListXML(const QString &AFileName,
                                                       const QString &AListNodeName,
                                                       const QString &ARootSettingsNodeName)
    : FFileName(AFileName)
    , FListNodeName(AListNodeName)
    , FRootSettingsNodeName(ARootSettingsNodeName) {}

TZOLTScannerSettingListXML::~TZOLTScannerSettingListXML() = default;

void TZOLTScannerSettingListXML::ReadFromStorage() {
    ClientSvcCheckRootName(FRootSettingsNodeName);
    Clear();
    QDomDocument doc;
    ClientSvcLoadSettings(FFileName, doc);
    const QDomElement list = ClientSvcFindListElement(doc, FRootSettingsNodeName, FListNodeName);
    const TZOLTScannerSettingConsts &consts = ZOLTScannerSettingConsts();
    const TZOLTScannerSettingConfigConsts &keys = consts.Config();

    // Read whole before the list takes any, so a failed read leaves it empty.
    std::vector<std::unique_ptr<TZOLTScannerSetting>> read;
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        auto s = std::make_unique<TZOLTScannerSetting>();
        const auto child = [&](QLatin1StringView Name) { return ClientSvcChildText(e, Name); };
        s->ScanSettingID = child(keys.ScanSettingID);
        s->ScanSettingName = child(keys.ScanSettingName);
        s->DataSource = child(keys.DataSource);
        const QString typeCode = child(keys.ScanType);
        const TZOLTScanTypeConstItem *type = consts.ScanTypes->GetItemByID(typeCode);
        if (!type)
            throw Exception(QStringLiteral("TZOLTScanTypeConsts: Could not find ID: ") + typeCode);
        s->ScanType = type->StrongType;
        const QString colorCode = child(keys.ScanColorRes);
        const TZOLTScanColorResolutionConstItem *color =
            consts.ColorResolutions->GetItemByID(colorCode);
        if (!color)
            throw Exception(QStringLiteral("TZOLTScanColorResolutionConsts: Could not find ID: ") +
                            colorCode);
        s->ScanColorRes = color->StrongType;
        s->ScanTop = FloatOrZero(child(keys.ScanTop));
        s->ScanLeft = FloatOrZero(child(keys.ScanLeft));
        s->ScanHeight = FloatOrZero(child(keys.ScanHeight));
        s->ScanWidth = FloatOrZero(child(keys.ScanWidth));
        s->Brightness = IntOrZero(child(keys.Brightness));
        s->Contrast = IntOrZero(child(keys.Contrast));
        s->DPI = IntOrZero(child(keys.DPI));
        s->ShowUI = StrictBoolean(child(keys.ShowUI));
        s->UseADF = StrictBoolean(child(keys.UseADF));
        s->Duplex = StrictBoolean(child(keys.Duplex));
        s->UseSaveAhead = StrictBoolean(child(keys.UseSaveAhead));
        read.push_back(std::move(s));
    }
    for (const auto &s : read)
        AddNew()->Assign(*s);
}

void TZOLTScannerSettingListXML::DoWriteToStorage() {
    ClientSvcCheckRootName(FRootSettingsNodeName);
    QDomDocument doc;
    ClientSvcLoadSettings(FFileName, doc);
    QDomElement list = ClientSvcClearedListElement(doc, FRootSettingsNodeName, FListNodeName);
    const TZOLTScannerSettingConsts &consts = ZOLTScannerSettingConsts();
    const TZOLTScannerSettingConfigConsts &keys = consts.Config();
    for (int i = 0; i < Count(); ++i) {
        const TZOLTScannerSetting &s = *Items(i);
        QDomElement e = doc.createElement(SSettingEntry);
        list.appendChild(e);
        const auto text = [&](QLatin1StringView Name, const QString &Value) {
            ClientSvcAppendText(doc, e, QString(Name), Value);
        };
        text(keys.ScanSettingID, s.ScanSettingID);
        text(keys.ScanSettingName, s.ScanSettingName);
        text(keys.DataSource, s.DataSource);
        text(keys.ScanType, consts.ScanTypes->GetItemByStrongType(s.ScanType)->ID);
        text(keys.ScanColorRes, consts.ColorResolutions->GetItemByStrongType(s.ScanColorRes)->ID);
        text(keys.ScanTop, FloatToStr(s.ScanTop));
        text(keys.ScanLeft, FloatToStr(s.ScanLeft));
        text(keys.ScanHeight, FloatToStr(s.ScanHeight));
        text(keys.ScanWidth, FloatToStr(s.ScanWidth));
        text(keys.Brightness, QString::number(s.Brightness));
        text(keys.Contrast, QString::number(s.Contrast));
        text(keys.DPI, QString::number(s.DPI));
        text(keys.ShowUI, ClientSvcBooleanText(s.ShowUI));
        text(keys.UseADF, ClientSvcBooleanText(s.UseADF));
        text(keys.Duplex, ClientSvcBooleanText(s.Duplex));
        text(keys.UseSaveAhead, ClientSvcBooleanText(s.UseSaveAhead));
    }
    ClientSvcSaveSettings(FFileName, doc, false);
}
