// Label sheets as the templates of Debian's glabels-data describe them (scripts/setup installs
// the package), to check our sheets against a source of their own.

#pragma once

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

// One sheet in inches: the label's size, the first label's corner, the pitch, the counts.
struct TTemplate {
    double Width = 0, Height = 0, X0 = 0, Y0 = 0, DX = 0, DY = 0;
    int NX = 0, NY = 0;
};

inline QString LabelTemplatesFile() {
    return QStringLiteral("/usr/share/libglabels-3.0/templates/avery-us-templates.xml");
}

inline double TemplateInches(const QStringView Text) {
    return Text.endsWith(u"in") ? Text.chopped(2).toDouble() : Text.toDouble() / 72.0;
}

// The US Letter template of the part; NX is 0 when there is none.
inline TTemplate LabelTemplate(const QString &Part) {
    QFile File(LabelTemplatesFile());
    TTemplate T;
    if (!File.open(QIODevice::ReadOnly))
        return T;
    QXmlStreamReader Xml(&File);
    bool Inside = false;
    while (!Xml.atEnd()) {
        Xml.readNext();
        if (!Xml.isStartElement())
            continue;
        const auto A = Xml.attributes();
        if (Xml.name() == u"Template")
            Inside =
                A.value(QLatin1String("part")) == Part && A.hasAttribute(QLatin1String("size"));
        else if (Inside && Xml.name() == u"Label-rectangle") {
            T.Width = TemplateInches(A.value(QLatin1String("width")));
            T.Height = TemplateInches(A.value(QLatin1String("height")));
        } else if (Inside && Xml.name() == u"Layout") {
            T.NX = A.value(QLatin1String("nx")).toInt();
            T.NY = A.value(QLatin1String("ny")).toInt();
            T.X0 = TemplateInches(A.value(QLatin1String("x0")));
            T.Y0 = TemplateInches(A.value(QLatin1String("y0")));
            T.DX = TemplateInches(A.value(QLatin1String("dx")));
            T.DY = TemplateInches(A.value(QLatin1String("dy")));
            return T;
        }
    }
    return T;
}
