/*
 * Keeps equally sized ARGB images by index and tells listeners when they change. Add and AddMasked
 * cut a strip into slices, and the changing methods end in Change, which calls the registered
 * links and then OnChange. Between BeginUpdate and EndUpdate changes are only noted, and one
 * notification follows at the end. List and links point at each other, so whichever goes first
 * clears the other's pointer.
 */
#include "UI/ImgList.h"

#include "RTL/SysUtils.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {
const TClassRegistrar ImgListClasses({&TImageList::StaticClassInfo()});
} // namespace

TChangeLink::~TChangeLink() {
    if (FSender)
        FSender->UnRegisterChanges(this);
}

void TChangeLink::SetSender(TCustomImageList *value) {
    if (value == FSender)
        return;
    if (FSender)
        FSender->UnRegisterChanges(this);
    if (value)
        value->RegisterChanges(this);
}

KV_BEGIN_CLASS(TCustomImageList, TComponent)
    .Property("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth)
    .Default(16)
    .Property("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight)
    .Default(16);
KV_END_CLASS

TCustomImageList::TCustomImageList(TComponent *owner)
    : TComponent(owner) {}

TCustomImageList::~TCustomImageList() {
    // A link may outlive the list; without this its destructor would call into a freed sender.
    for (TChangeLink *link : FLinks)
        link->FSender = nullptr;
}

void TCustomImageList::SetWidth(int value) {
    SetSize(value, FHeight);
}
void TCustomImageList::SetHeight(int value) {
    SetSize(FWidth, value);
}

void TCustomImageList::SetSize(int width, int height) {
    // A size of at least 1 keeps the division by FWidth in AddSlices valid.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    FImages.clear();
    Change();
}

int TCustomImageList::Add(const QImage &image) {
    return AddSlices(image, false, clNone);
}

int TCustomImageList::AddMasked(const QImage &image, TColor maskColor) {
    return AddSlices(image, true, maskColor);
}

int TCustomImageList::AddSlices(const QImage &image, bool masked, TColor maskColor) {
    // Only whole slices count: a strip 40 pixels wide in a list of width 16 gives 2 images, and
    // the last 8 columns are dropped.
    const int slices = image.isNull() ? 0 : image.width() / FWidth;
    if (slices == 0)
        return -1;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const auto v = std::uint32_t(maskColor);
    // TColor has red in the low byte while QRgb has blue there, so the channels are repacked
    // before pixels are compared.
    const QRgb mask = qRgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    const int first = Count();
    for (int s = 0; s < slices; ++s) {
        QImage slice(FWidth, FHeight, QImage::Format_ARGB32);
        slice.fill(Qt::transparent);
        // A strip lower than the list leaves the remaining rows transparent; a higher one is cut
        // at the bottom.
        const int rows = std::min(FHeight, source.height());
        for (int y = 0; y < rows; ++y) {
            const auto *src = reinterpret_cast<const QRgb *>(source.constScanLine(y)) + s * FWidth;
            auto *dst = reinterpret_cast<QRgb *>(slice.scanLine(y));
            // The mask applies to fully opaque pixels; partly transparent ones keep their color
            // and alpha.
            for (int x = 0; x < FWidth; ++x)
                dst[x] = masked && qAlpha(src[x]) == 255 && (src[x] & 0xFFFFFF) == (mask & 0xFFFFFF)
                             ? 0
                             : src[x];
        }
        FImages.append(slice);
    }
    Change();
    return first;
}

void TCustomImageList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TCustomImageList::Delete(int index) {
    CheckIndex(index);
    FImages.removeAt(index);
    Change();
}

void TCustomImageList::Replace(int index, const QImage &image) {
    CheckIndex(index);
    QImage slice(FWidth, FHeight, QImage::Format_ARGB32);
    slice.fill(Qt::transparent);
    QPainter p(&slice);
    p.drawImage(0, 0, image);
    p.end();
    FImages[index] = slice;
    Change();
}

QImage TCustomImageList::GetImage(int index) const {
    CheckIndex(index);
    return FImages.at(index);
}

void TCustomImageList::Clear() {
    if (FImages.isEmpty())
        return;
    FImages.clear();
    Change();
}

void TCustomImageList::Draw(QPainter &canvas, int x, int y, int index, bool enabled) const {
    if (index < 0 || index >= Count())
        return;
    if (enabled) {
        canvas.drawImage(x, y, FImages.at(index));
        return;
    }
    QImage gray = FImages.at(index);
    for (int yy = 0; yy < gray.height(); ++yy) {
        // scanLine detaches this copy, so the stored image stays as it is.
        auto *line = reinterpret_cast<QRgb *>(gray.scanLine(yy));
        for (int xx = 0; xx < gray.width(); ++xx) {
            // Compresses the gray range: black becomes 96 and white 223, and the alpha is halved.
            const int g = qGray(line[xx]) / 2 + 96;
            line[xx] = qRgba(g, g, g, qAlpha(line[xx]) / 2);
        }
    }
    canvas.drawImage(x, y, gray);
}

QIcon TCustomImageList::GetIcon(int index) const {
    if (index < 0 || index >= Count())
        return QIcon();
    return QIcon(QPixmap::fromImage(FImages.at(index)));
}

void TCustomImageList::BeginUpdate() {
    ++FUpdateCount;
}

void TCustomImageList::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, and the last one notifies only if
    // something changed meanwhile.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged)
        Change();
}

void TCustomImageList::RegisterChanges(TChangeLink *link) {
    // A link has one sender, so it leaves its former list before joining this one.
    if (link->FSender && link->FSender != this)
        link->FSender->UnRegisterChanges(link);
    link->FSender = this;
    if (!FLinks.contains(link))
        FLinks.append(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink *link) {
    FLinks.removeAll(link);
    if (link->FSender == this)
        link->FSender = nullptr;
}

void TCustomImageList::Change() {
    if (FUpdateCount > 0 || InState(TComponentStateItem::csDestroying)) {
        FChanged = FUpdateCount > 0;
        return;
    }
    FChanged = false;
    // The loop runs over a copy because a handler may register or free links. The membership test
    // comes before the link is touched, so one freed by an earlier handler is skipped.
    for (TChangeLink *link : QList<TChangeLink *>(FLinks))
        if (FLinks.contains(link) && link->OnChange)
            link->OnChange(this);
    if (OnChange)
        OnChange(this);
}

KV_DEFINE_CLASS(TImageList, TCustomImageList)

TImageList::TImageList(TComponent *owner)
    : TCustomImageList(owner) {}

TImageList::~TImageList() = default;
