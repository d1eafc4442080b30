/*
 * Measures and paints a button from the look that fits its state, and filters its mouse and key
 * input. Setters store part of a look and then call lookChanged(), or just update() where the size
 * cannot change. The size hints and paintContents() share currentLook(), widthBeforeTitle() and
 * titleBlock(), so what is measured is what gets drawn. Setters that alter what the user sees also
 * call changeFace(), and event() compares the face at the first press with the present one to
 * decide whether a double click may act.
 */
#include "ui/kit/button.h"

#include "ui/kit/layout_tables.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QStyleHints>

namespace kivra {

namespace {

constexpr int unlimited = QWIDGETSIZE_MAX;
constexpr QColor pressedShade = palette::rgb(0x000000, 0.08);
constexpr QColor hoverShade = palette::rgb(0x000000, 0.03);
constexpr QColor focusRing = palette::rgb(0x0B5D30, 0.85);

Button *largeButton(const QString &title, const ButtonLook &look, const ButtonLook &disabled)
{
    auto *button = new Button(title);
    button->setLook(look);
    // With a disabled look of its own, the button is not dimmed by paintEvent().
    button->setDisabledLook(disabled);
    button->setCornerRadius(8);
    button->setContentsMargins(12, 0, 12, 0);
    button->setFixedHeight(Button::largeHeight);
    return button;
}

Button *choice(const QString &title, const QString &offImage, const QString &onImage)
{
    auto *button = new Button(title);
    button->setLook({.title = palette::Text::primary, .image = Image::named(offImage)});
    button->setCheckedLook({.title = palette::Text::primary, .image = Image::named(onImage)});
    button->setTitleFont(fonts::body2R());
    // Any count other than 1 turns on height for width, so a long title can make the button
    // taller.
    button->setTitleLines(0);
    button->setAlignment(Qt::AlignLeft);
    return button;
}

bool isSameLook(const ButtonLook &a, const ButtonLook &b)
{
    // Images are compared by identity(), so their pixels are not looked at.
    return a.title == b.title && a.fill == b.fill && a.border == b.border && a.image.identity() == b.image.identity();
}

bool isSameLook(const std::optional<ButtonLook> &a, const std::optional<ButtonLook> &b)
{
    // Two missing looks are the same. Once both are known to be present or both missing, testing
    // `a` is enough before the two are dereferenced.
    return a.has_value() == b.has_value() && (!a || isSameLook(*a, *b));
}

}  // namespace

Button::Button(const QString &title, QWidget *parent) : WithSurface(parent)
{
    setTitle(title);
    // Tab reaches the button, but a click does not take the focus from where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the pointer enters or leaves, which the hover shade in paintEvent()
    // relies on.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

Button *Button::primary(const QString &title)
{
    return largeButton(title, {palette::white, palette::Contents::primary},
                       {palette::white, palette::Contents::disable});
}

Button *Button::secondary(const QString &title)
{
    return largeButton(title, {palette::Text::btGreen, palette::white, palette::Contents::primary},
                       {palette::Text::gray2, palette::white, palette::Contents::disable});
}

Button *Button::oval(const QString &title)
{
    auto *button = new Button(title);
    button->setLook({palette::Text::btGreen, palette::white, palette::Contents::primary});
    // Set directly, because setCheckedLook() would also make the button checkable. Until a caller
    // does that, isChecked() stays false and this look is unused.
    button->m_checkedLook = {palette::white, palette::Contents::primary};
    button->setTitleFont(OvalCellLayout::buttonFont());
    button->setCornerRadius(capsule);
    button->setContentsMargins(OvalCellLayout::buttonTitlePaddings);
    button->setFixedHeight(KivraMenuViewLayout::buttonHeight);
    return button;
}

Button *Button::withImage(const QString &imageName, const QString &accessibleName)
{
    auto *button = new Button;
    button->setImage(Image::named(imageName));
    // There is no title to read out, so the name is given separately. A later setTitle() would
    // overwrite it.
    button->setAccessibleName(accessibleName);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

Button *Button::checkBox(const QString &title)
{
    return choice(title, "common_checkbox_off", "common_checkbox_on");
}

Button *Button::radio(const QString &title)
{
    Button *button = choice(title, "common_radiobox_off", "common_radiobox_on");
    // Qt then unchecks the other auto-exclusive buttons of the same parent, so radios that form
    // one group must share a parent.
    button->setAutoExclusive(true);
    return button;
}

void Button::setTitle(const QString &title)
{
    // Not QAbstractButton's text, which would make a shortcut of any "&" that the server sends.
    if (title != m_title)
        changeFace();
    m_title = title;
    setAccessibleName(title);
    lookChanged();
}

void Button::setTitleFont(const QFont &font)
{
    m_font = font;
    lookChanged();
}

void Button::setTitleLines(int lines)
{
    m_lines = lines;
    // sizePolicy() returns a copy, so the change takes effect once it is set again.
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(lines != 1);
    setSizePolicy(policy);
    lookChanged();
}

void Button::setTitleColor(const QColor &color)
{
    if (color != m_look.title)
        changeFace();
    // This changes the normal look alone; a checked or disabled look keeps its own title colour. A
    // colour does not affect the size, so a repaint is enough.
    m_look.title = color;
    update();
}

void Button::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void Button::setImage(const Image &image)
{
    if (image.identity() != m_look.image.identity())
        changeFace();
    m_look.image = image;
    lookChanged();
}

void Button::setImageSpacing(int spacing)
{
    m_imageSpacing = spacing;
    lookChanged();
}

void Button::setLook(const ButtonLook &look)
{
    if (!isSameLook(look, m_look))
        changeFace();
    m_look = look;
    lookChanged();
}

void Button::setCheckedLook(const ButtonLook &look)
{
    if (!isSameLook(look, m_checkedLook))
        changeFace();
    m_checkedLook = look;
    setCheckable(true);
    lookChanged();
}

void Button::setDisabledLook(const ButtonLook &look)
{
    if (!isSameLook(look, m_disabledLook))
        changeFace();
    m_disabledLook = look;
    lookChanged();
}

Button *Button::addTouchUpInside(Callback action)
{
    // A new action replaces the one set here before, so a click runs one action and not several.
    // On the first call the connection is empty and disconnecting it does nothing.
    disconnect(m_action);
    m_action = connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    return this;
}

QSize Button::sizeHint() const
{
    // A button that holds a layout is sized by it, and its own title and image are not measured.
    if (layout())
        return layout()->totalSizeHint();
    const QSize title = titleBlock({unlimited, unlimited}).size();
    const QSize contents(widthBeforeTitle() + title.width(),
                         std::max(title.height(), currentLook().image.size().height()));
    // An image 20 wide with spacing 8 and a title 60 wide make 88, and side margins of 12 bring
    // the hint to 112.
    return contents.grownBy(contentsMargins());
}

QSize Button::minimumSizeHint() const
{
    // The width may shrink to nothing, so a long title does not force its container wider. A
    // single line still keeps its full height.
    return layout() ? layout()->totalMinimumSize() : QSize(0, m_lines == 1 ? sizeHint().height() : 0);
}

int Button::heightForWidth(int width) const
{
    if (layout())
        return QWidget::heightForWidth(width);
    const int title = titleBlock({width - horizontal(contentsMargins()), unlimited}).size().height();
    // The taller of title and image decides, so a short title beside a tall image does not clip
    // the image.
    return std::max(title, currentLook().image.size().height()) + vertical(contentsMargins());
}

bool Button::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A press made before the button was enabled must not count as the first half of a double
        // click on it. Showing the button, below, is treated the same way.
        if (isEnabled())
            changeFace();
        break;
    case QEvent::Show:
        changeFace();
        break;
    case QEvent::MouseButtonPress:
        // Recorded before the base class handles the press, so the face is the one that the user
        // pressed.
        m_lastPress = Press{m_face, static_cast<QMouseEvent *>(event)->timestamp()};
        break;
    case QEvent::MouseButtonDblClick:
        // Qt sends the second press of a pair as a double click, which a button would normally
        // treat as another press. If the first one hit a view that has since given way to this
        // button, the second must not trigger it.
        if (!continuesOwnPress(*static_cast<QMouseEvent *>(event))) {
            event->accept();  // Taken, so that it reaches nothing beneath either.
            return true;
        }
        break;
    default:
        break;
    }
    return WithSurface::event(event);
}

bool Button::continuesOwnPress(const QMouseEvent &secondPress) const
{
    const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // Timestamps are unsigned, so the order is checked before subtracting; otherwise an earlier
    // second press would wrap to a huge interval. With an interval of 400, presses at 1000 and
    // 1300 belong together, and 1000 and 1500 do not.
    return m_lastPress && m_lastPress->face == m_face && secondPress.timestamp() >= m_lastPress->timestamp &&
           secondPress.timestamp() - m_lastPress->timestamp <= interval;
}

void Button::paintEvent(QPaintEvent *event)
{
    const ButtonLook &look = currentLook();
    // A button without a body, such as a bare image, has no area to shade, so a press fades its
    // contents instead.
    const bool hasBody = look.fill.alpha() > 0 || backgroundColor().alpha() > 0 || layout();
    QPainter painter(this);
    if (!isEnabled() && !m_disabledLook)
        painter.setOpacity(0.4);
    // Without a fill in the look, the surface falls back to its own background colour.
    paintSurface(painter, event->rect(), look.fill.alpha() > 0 ? std::optional(look.fill) : std::nullopt);

    if (look.border.alpha() > 0)
        painter.strokePath(outline(0.5), QPen(look.border, 1));
    if (hasBody && isEnabled() && (isDown() || underMouse()))
        painter.fillPath(outline(), isDown() ? pressedShade : hoverShade);
    // A pen of 2 on a path 1 inside the edge keeps the whole ring within the view, where it is not
    // clipped.
    if (hasFocus() && m_showsFocus)
        painter.strokePath(outline(1), QPen(focusRing, 2));
    // Set after the surface, border and ring are drawn, so that it fades just the image and title.
    if (!hasBody && isDown())
        painter.setOpacity(0.5);
    paintContents(painter);
}

void Button::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Holding the key down clicks once; the repeats are swallowed and do not go on to the
        // parent.
        if (!event->isAutoRepeat())
            click();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        event->ignore();  // They scroll whatever the button lies in.
        break;
    default:
        WithSurface::keyPressEvent(event);
    }
}

void Button::focusInEvent(QFocusEvent *event)
{
    // Qt also reports a tab when the focus moves on because its holder was hidden or disabled.
    m_showsFocus = event->reason() != Qt::MouseFocusReason && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    WithSurface::focusInEvent(event);
}

const ButtonLook &Button::currentLook() const
{
    // Disabled comes before checked. A disabled button without a look for it still shows its
    // checked or normal look, which paintEvent() dims.
    if (!isEnabled() && m_disabledLook)
        return *m_disabledLook;
    return isChecked() && m_checkedLook ? *m_checkedLook : m_look;
}

int Button::widthBeforeTitle() const
{
    const Image &image = currentLook().image;
    // An image 24 wide with spacing 8 takes 32 before a title, but 24 when there is none. Without
    // an image the spacing is dropped too.
    return image.isNull() ? 0 : image.size().width() + (m_title.isEmpty() ? 0 : m_imageSpacing);
}

TextBlock Button::titleBlock(QSize room) const
{
    // The image's share is taken off first, so that the title wraps within the width that is
    // really left for it.
    return TextBlock({{m_title, m_font, currentLook().title}},
                     {room.width() - widthBeforeTitle(), room.height(), m_lines});
}

void Button::paintContents(QPainter &painter) const
{
    const QRect area = contentsRect();
    const TextBlock title = titleBlock(area.size());
    // In an area 200 wide, 32 before the title and a title of 68 leave 100 spare: image and title
    // move together by 100 to the right, by 50 when centred, or not at all.
    const int spare = area.width() - widthBeforeTitle() - title.size().width();
    const int left = area.left() + (m_alignment & Qt::AlignRight     ? spare
                                    : m_alignment & Qt::AlignHCenter ? spare / 2
                                                                     : 0);

    const Image &image = currentLook().image;
    image.draw(painter, {QPoint(left, area.top() + (area.height() - image.size().height()) / 2), image.size()});
    title.draw(painter, QRectF(left + widthBeforeTitle(), area.top(), title.size().width(), area.height()),
               m_alignment);
}

void Button::lookChanged()
{
    // Tells the parent's layout to ask for the size hints again. The repaint is requested
    // separately, since the size may turn out the same.
    updateGeometry();
    update();
}

}  // namespace kivra
