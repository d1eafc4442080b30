#include "support/picture_check.h"

#include "ui/kit/button.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/scroll_view.h"
#include "ui/overlays/kept_overlay.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <QTextItem>
#include <QWidget>

namespace kivra::test {

namespace {

/// A paint engine that draws nothing and notes where texts, pictures and opaque fills would land.
class NotingEngine final : public QPaintEngine {
public:
    struct Note {
        PaintedItem::Kind kind;
        QString text;
        QRectF whole;
        QRectF clip;  ///< Null when the painter does not clip.
        double baseline = 0;
        bool isRightToLeft = false;
    };

    NotingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    QList<Note> notes;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyBrush)
            m_brush = state.brush();
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
    }

    void drawTextItem(const QPointF &point, const QTextItem &item) override
    {
        // A text drawn in no colour shows nothing, as a field's own placeholder under the smaller one drawn over it.
        if (item.text().trimmed().isEmpty() || m_pen.color().alpha() == 0)
            return;
        // The glyphs' own ink: a line box keeps room above and below them that may rightly overlap.
        note(PaintedItem::Kind::text, item.text(),
             QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(point));
        notes.back().baseline = painter()->deviceTransform().map(point).y();
        notes.back().isRightToLeft = item.renderFlags().testFlag(QTextItem::RightToLeft);
    }

    void drawPixmap(const QRectF &target, const QPixmap &, const QRectF &) override
    {
        note(PaintedItem::Kind::artwork, {}, target);
    }
    void drawImage(const QRectF &target, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        note(PaintedItem::Kind::artwork, {}, target);
    }
    void drawTiledPixmap(const QRectF &target, const QPixmap &, const QPointF &) override
    {
        note(PaintedItem::Kind::artwork, {}, target);
    }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int index = 0; index < count; ++index)
            fill(rects[index]);
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int index = 0; index < count; ++index)
            fill(rects[index]);
    }
    void drawPath(const QPainterPath &path) override { fill(path.boundingRect()); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (mode != PolylineMode)
            fill(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        if (mode != PolylineMode)
            fill(QPolygon(QList<QPoint>(points, points + count)).boundingRect());
    }

private:
    void fill(const QRectF &area)
    {
        if (m_brush.style() == Qt::TexturePattern)
            note(PaintedItem::Kind::artwork, {}, area);
        else if (m_brush.style() == Qt::SolidPattern && m_brush.color().alpha() == 255 && painter()->opacity() >= 1)
            note(PaintedItem::Kind::opaqueFill, {}, area);
    }

    void note(PaintedItem::Kind kind, const QString &text, const QRectF &area)
    {
        const QTransform toDevice = painter()->deviceTransform();
        const QRectF clip = painter()->hasClipping() ? toDevice.mapRect(painter()->clipBoundingRect()) : QRectF();
        notes.append({kind, text, toDevice.mapRect(area), clip});
    }

    QBrush m_brush;
    QPen m_pen;
};

class NotingDevice final : public QPaintDevice {
public:
    explicit NotingDevice(QSize size) : m_size(size) {}

    NotingEngine engine;

    QPaintEngine *paintEngine() const override { return const_cast<NotingEngine *>(&engine); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return qRound(screen->logicalDotsPerInchX());
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return qRound(screen->logicalDotsPerInchY());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_size;
};

bool isWebPage(const QWidget *view)
{
    return view->inherits("QWebEngineView");
}

/// Whether nothing that the view shows comes from its own paint events: pages paint through their own surfaces.
bool paintsThroughItsOwnSurface(const QWidget *view)
{
    for (const QWidget *ancestor = view->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (isWebPage(ancestor))
            return true;
    }
    return false;
}

/// The part of the root that the view can show: its own rectangle cut by each ancestor's up to the root, or up to
/// the nearest view that scrolls, which may rightly cut a row at its edge.
QRectF areaWithin(const QWidget *view, const QWidget *root, bool stopAtScrolling)
{
    QRectF area(view->mapTo(root, QPoint()), view->size());
    for (const QWidget *ancestor = view; ancestor != root;) {
        ancestor = ancestor->parentWidget();
        if (!ancestor || (stopAtScrolling && qobject_cast<const ScrollView *>(ancestor)))
            break;
        area &= QRectF(ancestor->mapTo(root, QPoint()), ancestor->size());
    }
    return area;
}

QRectF shownArea(const QWidget *view, const QWidget *root)
{
    return areaWithin(view, root, false);
}

QRectF wholeTextArea(const QWidget *view, const QWidget *root)
{
    return areaWithin(view, root, true);
}

void collect(QWidget *view, QWidget *root, QList<PaintedItem> &items)
{
    if (!view->isVisible() || view->testAttribute(Qt::WA_DontShowOnScreen) || paintsThroughItsOwnSurface(view))
        return;
    const QRectF shown = shownArea(view, root);
    if (shown.isEmpty())
        return;
    NotingDevice device(view->size());
    view->render(&device, QPoint(), QRegion(view->rect()), {});
    const QPointF offset = view->mapTo(root, QPoint());
    const auto *imageView = qobject_cast<const ImageView *>(view);
    for (const NotingEngine::Note &note : std::as_const(device.engine.notes)) {
        PaintedItem item{.kind = note.kind,
                         .text = note.text,
                         .whole = note.whole.translated(offset),
                         .baseline = note.baseline + offset.y(),
                         .isRightToLeft = note.isRightToLeft,
                         .view = view};
        item.area = item.whole & shown;
        if (!note.clip.isNull()) {
            item.clip = note.clip.translated(offset);
            item.area &= item.clip;
        }
        if (item.area.isEmpty())
            continue;
        if (imageView && item.kind == PaintedItem::Kind::artwork) {
            item.text = imageView->image().name();
            const QRectF frame = QRectF(imageView->imageFrame()).translated(offset);
            for (const QRectF &room : imageView->image().freeRoom())
                item.freeRoom << QRectF(frame.x() + room.x() * frame.width(), frame.y() + room.y() * frame.height(),
                                        room.width() * frame.width(), room.height() * frame.height());
        }
        for (const QWidget *each = view; each && each != root && !item.overlay; each = each->parentWidget())
            item.overlay = dynamic_cast<const KeptOverlay *>(each);
        item.order = static_cast<int>(items.size());
        items << item;
    }
    // Painting may lay out, and so make or drop views.
    QList<QPointer<QWidget>> children;
    for (QObject *child : view->children()) {
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            children << widget;
    }
    for (const QPointer<QWidget> &child : std::as_const(children)) {
        if (child && root->isAncestorOf(child))
            collect(child, root, items);
    }
}

bool isAncestorOf(const QWidget *ancestor, const QWidget *view)
{
    return ancestor != view && ancestor->isAncestorOf(view);
}

/// The text's glyphs, less a point at each side where antialiasing of neighbours may touch.
QRect core(const PaintedItem &text)
{
    return text.area.adjusted(1, 1, -1, -1).toAlignedRect();
}

/// What of the item is still to be seen when every opaque fill painted later by another view is laid over it.
QRegion uncovered(const PaintedItem &item, const QRect &area, const QList<PaintedItem> &items)
{
    QRegion seen(area);
    for (const PaintedItem &later : items) {
        // So does the artwork of an overlay laid over it, as a banner's over the chat.
        const bool covers =
            later.kind == PaintedItem::Kind::opaqueFill ||
            (later.kind == PaintedItem::Kind::artwork && later.overlay && later.overlay != item.overlay);
        if (later.order > item.order && covers && later.view != item.view && !isAncestorOf(later.view, item.view))
            seen -= later.area.toAlignedRect();
    }
    return seen;
}

/// Whether the region holds a patch big enough to be read as a clash, not as an edge that touches.
bool isSubstantial(const QRegion &region)
{
    const QRect box = region.boundingRect();
    return box.width() > 2 && box.height() > 2;
}

/// Whether two texts on different lines stand so close that they read as one: less than two points apart.
bool isTooClose(const PaintedItem &a, const PaintedItem &b)
{
    if (a.view == b.view && qAbs(a.baseline - b.baseline) < 1)
        return false;
    return a.area.adjusted(-1.5, -1.5, 1.5, 1.5).intersects(b.area);
}

QString describe(const PaintedItem &item)
{
    const QRect place = item.whole.toAlignedRect();
    return QString("\"%1\" (%2 at %3,%4 %5×%6)")
        .arg(item.text, QString::fromUtf8(item.view->metaObject()->className()))
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height());
}

/// Whether named artwork draws anything beyond the room: a margin of its own may rightly be cut.
bool hasInkOutside(const PaintedItem &art, const QRectF &room)
{
    const auto *view = qobject_cast<const ImageView *>(art.view);
    if (!view || art.whole.isEmpty())
        return false;
    const QImage picture = view->image().pixmap(art.whole.size().toSize(), 1).toImage();
    if (picture.isNull())
        return false;
    const QRgb ground = picture.pixel(0, 0);  // A plain ground of the artwork's own is no loss either.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const bool isInk = qAbs(qAlpha(pixel) - qAlpha(ground)) > 32 || qAbs(qGray(pixel) - qGray(ground)) > 24;
            if (isInk && !room.contains(art.whole.topLeft() + QPointF(x + 0.5, y + 0.5)))
                return true;
        }
    }
    return false;
}

void findCutItems(const QList<PaintedItem> &items, QWidget *root, QStringList &faults)
{
    constexpr double tolerance = 3;
    for (const PaintedItem &item : items) {
        const bool isText = item.kind == PaintedItem::Kind::text;
        if (!isText && (item.kind != PaintedItem::Kind::artwork || item.text.isEmpty()))
            continue;
        QRectF room = wholeTextArea(item.view, root);
        if (isText && !item.clip.isNull())
            room &= item.clip;  // A view may draw a text into a rectangle of its own, which cuts it as well.
        room.adjust(-tolerance, -tolerance, tolerance, tolerance);
        if (!isText && !hasInkOutside(item, room))
            continue;
        if (!room.contains(item.whole) && item.area.intersects(room))
            faults << QString(isText ? "this text" : "this picture") +
                          " runs past the view that holds it: " + describe(item);
    }
}

/// The lines of one label, top to bottom, each with its runs joined.
QList<QString> linesOf(const QWidget *view, const QList<PaintedItem> &texts)
{
    QMap<int, QMap<double, QString>> lines;
    for (const PaintedItem &text : texts) {
        if (text.view == view)
            lines[qRound(text.baseline)][text.whole.left()] += text.text;
    }
    QList<QString> joined;
    for (const QMap<double, QString> &runs : std::as_const(lines))
        joined << QStringList(runs.values()).join(QString());
    return joined;
}

bool isPartOfAWord(QChar character)
{
    return character.isLetterOrNumber() && character.script() != QChar::Script_Han;
}

/// Whether the text begins with what reads as part of a figure before it: any ideograph (a unit, a count word, a day
/// or a house number) or a currency code.
bool startsWithAUnit(const QString &text)
{
    static const QRegularExpression unit(QStringLiteral(R"(^\s*(?:\p{Han}|[A-Z]{3}(?![A-Za-z])))"));
    return unit.match(text).hasMatch();
}

/// Whether the text ends in a currency sign or code that reads as part of the figure after it.
bool endsWithACurrency(const QString &text)
{
    static const QRegularExpression currency(QStringLiteral(R"((?:^|[^A-Za-z])(?:[A-Z]{2}\$|\$|[A-Z]{3}|[¥€£])$)"));
    return currency.match(text.trimmed()).hasMatch();
}

/// Whether two lines part a serial or an account number, whose groups of figures the source joins with a space or a
/// hyphen: "FX202612301823 05", "012-345-678901".
bool partsASerial(const QString &before, const QString &after, const QString &source)
{
    static const QRegularExpression tail(QStringLiteral(R"([A-Za-z\d-]*\d[A-Za-z\d]*-?$)"));
    static const QRegularExpression head(QStringLiteral(R"(^-?\d[A-Za-z\d-]*)"));
    const QRegularExpressionMatch last = tail.match(before.trimmed());
    const QRegularExpressionMatch first = head.match(after.trimmed());
    if (!last.hasMatch() || !first.hasMatch())
        return false;
    const QString left = last.captured();
    const QString right = first.captured();
    const bool hyphened = left.endsWith('-') || right.startsWith('-') || source.contains(left + '-' + right);
    const bool spaced = left.size() >= 4 && right.size() >= 2 && source.contains(left + ' ' + right);
    return hyphened || spaced;
}

/// Whether the text, without its punctuation and spaces, is one ideograph or one emoji.
bool isOneCharacter(const QString &text)
{
    QList<char32_t> kept;
    for (const char32_t scalar : text.toUcs4()) {
        const auto category = QChar::category(scalar);
        const bool isEmoji = category == QChar::Symbol_Other && scalar >= 0x2600;
        if (isEmoji || QChar::script(scalar) == QChar::Script_Han)
            kept << scalar;
        else if (!(QChar::isPunct(scalar) || QChar::isSymbol(scalar) || QChar::isSpace(scalar) ||
                   category == QChar::Mark_NonSpacing || scalar == 0x200D))
            return false;  // A letter or a figure: the line holds more than one character's worth.
    }
    return kept.size() == 1;
}

/// Lines of a label that break a number or a word in two, part a figure from its unit, or leave one character alone
/// at the end.
void findBadBreaks(const QList<PaintedItem> &texts, QStringList &faults)
{
    QList<const QWidget *> labels;
    for (const PaintedItem &text : texts) {
        if (dynamic_cast<const Label *>(text.view) && !labels.contains(text.view))
            labels << text.view;
    }
    for (const QWidget *label : std::as_const(labels)) {
        const QList<QString> lines = linesOf(label, texts);
        const QString source = static_cast<const Label *>(label)->text();
        for (qsizetype index = 1; index < lines.size(); ++index) {
            const QString &before = lines[index - 1];
            const QString &after = lines[index];
            const auto joinsAWord = [](QChar character) { return isPartOfAWord(character) || character == '%'; };
            if (before.isEmpty() || after.isEmpty())
                continue;
            const QString figure = before.trimmed();
            // Words part at spaces and at the breaks that the text asks for; a figure never parts from its sign.
            const bool joined = source.contains(before.back() + QString(after.front()));
            const bool asked = source.contains(before.back() + QString('\n') + after.front()) && !joined;
            const bool atASpace = (source.contains(before.back() + QString(' ') + after.front()) || asked) && !joined;
            if ((!atASpace && joinsAWord(before.back()) && (joinsAWord(after.front()) || after.front() == '.')) ||
                (!asked && before.back().isDigit() && after.front() == '%'))
                faults << QString("this text breaks \"%1|%2\" in two: %3").arg(before.right(6), after.left(6), source);
            else if (!asked && !figure.isEmpty() && figure.back().isDigit() && startsWithAUnit(after))
                faults << QString("this text parts a figure from its unit \"%1|%2\": %3")
                              .arg(before.right(6), after.left(4), source);
            else if (!asked && endsWithACurrency(before) && after.trimmed().front().isDigit())
                faults << QString("this text parts a currency from its figure \"%1|%2\": %3")
                              .arg(before.right(6), after.left(6), source);
            else if (!asked && partsASerial(before, after, source))
                faults << QString("this text breaks the number \"%1|%2\" in two: %3")
                              .arg(before.right(8), after.left(8), source);
        }
        // What reads as one is seen whole on one line: a telephone number, a span of time, a currency's name with its
        // figure, a branch's short name.
        static const QRegularExpression wholes(QStringLiteral(
            R"(\(\d{2,4}\)\s?\d{3,4}-\d{4}|\d{2}:\d{2}\s?[–~-]\s?\d{2}:\d{2}|新[臺台]幣\s?[\d,]+\s?\p{Han}*元)"
            R"(|(?:^|(?<=[是的：]))\p{Han}{2}分行)"));
        const auto squeezed = [](QString text) { return text.remove(' ').remove('\n'); };
        for (const QRegularExpressionMatch &match : wholes.globalMatch(source)) {
            const QString whole = squeezed(match.captured());
            if (std::ranges::none_of(lines, [&](const QString &line) { return squeezed(line).contains(whole); }))
                faults << QString("this text breaks \"%1\", which reads as one: %2").arg(match.captured(), source);
        }
        // Each paragraph's last line, not only the text's, keeps company; a paragraph that is one character by itself,
        // such as an emoji on a line of its own, is asked for.
        const QStringList paragraphs = source.split('\n');
        for (qsizetype index = 1; index < lines.size(); ++index) {
            const QString line = lines[index].trimmed();
            if (line.isEmpty() || lines[index - 1].trimmed().isEmpty() || !isOneCharacter(line))
                continue;
            const bool endsAParagraph = std::ranges::any_of(paragraphs, [&](const QString &paragraph) {
                return paragraph.trimmed().endsWith(line) && paragraph.trimmed() != line;
            });
            if (endsAParagraph)
                faults << QString("this text leaves one character alone on a paragraph's last line \"%1\": %2")
                              .arg(line, source);
        }
    }
}

/// Whether a line leaves a parenthesis open: "每期本金(不含".
bool leavesAParenthesisOpen(const QString &line)
{
    return line.count('(') + line.count(u'（') > line.count(')') + line.count(u'）');
}

/// Headings that a narrow column breaks where a person would not: a title beside its picture (a sort arrow) that the
/// text does not ask to break, and a short text of one line broken inside its parenthesis.
void findBrokenHeadings(const QList<PaintedItem> &texts, QStringList &faults)
{
    QList<const QWidget *> views;
    for (const PaintedItem &text : texts) {
        if (!views.contains(text.view))
            views << text.view;
    }
    constexpr qsizetype headingLength = 16;
    for (const QWidget *view : std::as_const(views)) {
        const auto *button = dynamic_cast<const Button *>(view);
        const auto *label = dynamic_cast<const Label *>(view);
        if ((!button || button->layout()) && !label)
            continue;
        const QString source = button ? button->title() : label->text();
        const QList<QString> lines = linesOf(view, texts);
        if (lines.size() < 2 || source.contains('\n'))
            continue;
        if (button && !button->look().image.isNull())
            faults << QString("this heading breaks beside its picture \"%1\": %2").arg(lines.join('|'), source);
        else if (source.size() <= headingLength &&
                 std::ranges::any_of(lines.first(lines.size() - 1), leavesAParenthesisOpen))
            faults << QString("this heading breaks inside its parenthesis \"%1\"").arg(lines.join('|'));
    }
}

void findOverlaps(const QList<PaintedItem> &items, const QList<PaintedItem> &texts, QStringList &faults)
{
    for (qsizetype first = 0; first < texts.size(); ++first) {
        const QRegion seen = uncovered(texts[first], core(texts[first]), items);
        for (qsizetype second = first + 1; second < texts.size(); ++second) {
            const PaintedItem &a = texts[first];
            const PaintedItem &b = texts[second];
            if (a.view == b.view && qAbs(a.baseline - b.baseline) < 1)
                continue;  // Runs of one line, each drawn on its own.
            if (isSubstantial(seen & core(b)) || (isTooClose(a, b) && !seen.isEmpty()))
                faults << "these texts overlap: " + describe(a) + " and " + describe(b);
        }
    }
}

/// The view just below the root that holds the view: a layer of the picture.
const QWidget *layerOf(const QWidget *view, const QWidget *root)
{
    while (view->parentWidget() && view->parentWidget() != root)
        view = view->parentWidget();
    return view;
}

void findTextsOverArtwork(const QList<PaintedItem> &items, const QList<PaintedItem> &texts, QWidget *root,
                          QStringList &faults)
{
    for (const PaintedItem &art : items) {
        if (art.kind != PaintedItem::Kind::artwork || art.text.isEmpty())
            continue;
        const QRegion artSeen = uncovered(art, art.area.toAlignedRect(), items);
        for (const PaintedItem &text : texts) {
            // Text under artwork of a layer laid over it, as a sheet over the chat, is covered, not written on.
            if (isAncestorOf(text.view, art.view) ||
                (text.order < art.order && layerOf(text.view, root) != layerOf(art.view, root)))
                continue;
            QRegion clash = uncovered(text, core(text), items) & artSeen;
            for (const QRectF &room : art.freeRoom)
                clash -= room.toAlignedRect();
            if (isSubstantial(clash))
                faults
                    << QString("this text sits on artwork \"%1\" outside the room it leaves for text: ").arg(art.text) +
                           describe(text);
        }
    }
}

bool hasInk(const QImage &picture, const QRect &area)
{
    const QRect inside = area & picture.rect();
    if (inside.isEmpty())
        return false;
    const QRgb first = picture.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qAbs(qGray(picture.pixel(x, y)) - qGray(first)) > 24)
                return true;
        }
    }
    return false;
}

/// Views with round corners whose artwork draws them square: a picture that fills the view and runs past its curve,
/// as decorative circles at the edge of a card's picture would.
void findSquaredCorners(QWidget *root, QStringList &faults)
{
    for (QWidget *view : root->findChildren<QWidget *>()) {
        const auto *surface = dynamic_cast<const Surface *>(view);
        if (!surface || !view->isVisible() || view->testAttribute(Qt::WA_DontShowOnScreen))
            continue;
        const int radius = std::min({surface->cornerRadius(), view->width() / 2, view->height() / 2});
        if (radius < 8)
            continue;
        const QRect inside = view->rect().adjusted(1, 1, -1, -1);
        const std::pair<Corner, QPoint> corners[] = {{Corner::topLeft, inside.topLeft()},
                                                     {Corner::topRight, inside.topRight()},
                                                     {Corner::bottomLeft, inside.bottomLeft()},
                                                     {Corner::bottomRight, inside.bottomRight()}};
        for (ImageView *art : view->findChildren<ImageView *>(Qt::FindDirectChildrenOnly)) {
            if (!art->isVisible() || art->image().name().isEmpty())
                continue;
            QImage picture(art->size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            art->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
            for (const auto &[corner, point] : corners) {
                const QPoint there = art->mapFrom(view, point);
                if (surface->roundCorners().testFlag(corner) && picture.rect().contains(there) &&
                    qAlpha(picture.pixel(there)) > 64)
                    faults << QString("this artwork draws a round corner square: \"%1\" at %2,%3")
                                  .arg(art->image().name())
                                  .arg(view->mapTo(root, point).x())
                                  .arg(view->mapTo(root, point).y());
            }
        }
    }
}

/// The bodies that must show something: a sheet's table, a card, a page.
void findEmptyBodies(QWidget *root, const QImage &picture, const QList<PaintedItem> &items, QStringList &faults)
{
    const auto showsSomething = [&](const QWidget *body) {
        const QList<QWidget *> inside = body->findChildren<QWidget *>();
        return std::ranges::any_of(items,
                                   [&](const PaintedItem &item) {
                                       return item.kind != PaintedItem::Kind::opaqueFill &&
                                              (item.view == body || body->isAncestorOf(item.view));
                                   }) ||
               std::ranges::any_of(inside, [&](const QWidget *view) {
                   return isWebPage(view) && view->isVisible() &&
                          hasInk(picture, shownArea(view, root).toAlignedRect());
               });
    };
    for (QWidget *view : root->findChildren<QWidget *>()) {
        if (!view->isVisible() || view->testAttribute(Qt::WA_DontShowOnScreen) || shownArea(view, root).isEmpty())
            continue;
        if (view->inherits("kivra::CustomTableView")) {
            const QList<ContentScrollView *> tables = view->findChildren<ContentScrollView *>();
            const auto table = std::ranges::max_element(tables, {}, [](const ContentScrollView *candidate) {
                return candidate->isVisible() ? candidate->width() * candidate->height() : 0;
            });
            if (table != tables.end() && (*table)->isVisible() && !showsSomething(*table))
                faults << "this sheet shows nothing in its body: " + view->accessibleName();
        } else if (view->inherits("kivra::CardCell") && !showsSomething(view)) {
            faults << "this card shows nothing";
        } else if ((isWebPage(view) || view->inherits("kivra::DocumentView")) &&
                   !hasInk(picture, shownArea(view, root).toAlignedRect())) {
            faults << QString("this page shows nothing: ") + view->metaObject()->className();
        }
    }
}

}  // namespace

QList<PaintedItem> paintedItems(QWidget *root)
{
    QList<PaintedItem> items;
    collect(root, root, items);
    return items;
}

QStringList drawnLines(QWidget *root)
{
    struct Line {
        const QWidget *view;
        int baseline;
        QList<PaintedItem> pieces;
    };
    QList<Line> lines;
    for (const PaintedItem &item : paintedItems(root)) {
        if (item.kind != PaintedItem::Kind::text)
            continue;
        const auto same = [&](const Line &line) {
            return line.view == item.view && line.baseline == qRound(item.baseline);
        };
        auto line = std::ranges::find_if(lines, same);
        if (line == lines.end())
            line = lines.insert(lines.end(), {item.view, qRound(item.baseline), {}});
        line->pieces << item;
    }
    QStringList texts;
    for (Line &line : lines) {
        std::ranges::stable_sort(line.pieces, {}, [](const PaintedItem &piece) { return piece.whole.left(); });
        QString text;
        for (const PaintedItem &piece : std::as_const(line.pieces)) {
            QList<uint> scalars = piece.text.toUcs4();
            if (piece.isRightToLeft)
                std::ranges::reverse(scalars);
            for (const char32_t scalar : std::as_const(scalars)) {
                if (!QChar::isSpace(scalar) && QChar::category(scalar) != QChar::Other_Format)
                    text += QString::fromUcs4(&scalar, 1);
            }
        }
        texts << text;
    }
    return texts;
}

QStringList pictureFaults(QWidget *root, const QImage &picture)
{
    const QList<PaintedItem> items = paintedItems(root);
    QList<PaintedItem> texts;
    std::ranges::copy_if(items, std::back_inserter(texts),
                         [](const PaintedItem &item) { return item.kind == PaintedItem::Kind::text; });
    QStringList faults;
    findCutItems(items, root, faults);
    findBadBreaks(texts, faults);
    findBrokenHeadings(texts, faults);
    findOverlaps(items, texts, faults);
    findTextsOverArtwork(items, texts, root, faults);
    findEmptyBodies(root, picture, items, faults);
    findSquaredCorners(root, faults);
    faults.removeDuplicates();
    return faults;
}

}  // namespace kivra::test
