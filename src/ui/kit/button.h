#pragma once

#include "platform/scheduler.h"
#include "ui/kit/box.h"
#include "ui/kit/image.h"
#include "ui/kit/text_block.h"

#include <QAbstractButton>

namespace kivra {

/// How a button looks in one state.
struct ButtonLook {
    QColor title = palette::Text::btGreen;
    QColor fill = palette::clear;
    QColor border = palette::clear;
    Image image;  ///< Before the title.
};

/// A button with a title, an image or both; with a layout of its own it makes a row that can be chosen. Its contents
/// margins are its padding. It takes the focus by keyboard only, so a click leaves the caret where it was.
///
/// The second press of a double click acts only on the button that took the first, as it then was: a button that
/// came into sight, became usable or changed its title, image or look since, as send turning into the microphone
/// under the finger, lets it go to nothing.
class Button : public WithSurface<QAbstractButton> {
public:
    static constexpr int largeHeight = 48;

    explicit Button(const QString &title = {}, QWidget *parent = nullptr);

    static Button *primary(const QString &title);    ///< Large and filled.
    static Button *secondary(const QString &title);  ///< Large and outlined.
    static Button *oval(const QString &title);       ///< A small outlined capsule, filled while checked.
    static Button *withImage(const QString &imageName, const QString &accessibleName);
    static Button *checkBox(const QString &title);
    static Button *radio(const QString &title);

    const QString &title() const { return m_title; }
    void setTitle(const QString &title);
    void setTitleFont(const QFont &font);
    void setTitleLines(int lines);  ///< 0 for any number.
    void setTitleColor(const QColor &color);
    void setAlignment(Qt::Alignment alignment);
    void setImage(const Image &image);
    /// The room between the image and the title; for artwork whose own margin already parts it from the title.
    void setImageSpacing(int spacing);

    const ButtonLook &look() const { return m_look; }
    void setLook(const ButtonLook &look);
    void setCheckedLook(const ButtonLook &look);   ///< Makes the button checkable.
    void setDisabledLook(const ButtonLook &look);  ///< Without one, a disabled button fades.

    /// Sets what a tap does, in place of any action set before.
    Button *addTouchUpInside(Callback action);

    /// Whether the title ends in an ellipsis at the button's present size.
    bool isElided() const { return titleBlock(contentsRect().size()).isElided(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct Press {
        quint64 face;
        quint64 timestamp;
    };

    const ButtonLook &currentLook() const;
    void changeFace() { ++m_face; }
    bool continuesOwnPress(const QMouseEvent &secondPress) const;
    int widthBeforeTitle() const;
    TextBlock titleBlock(QSize room) const;
    void paintContents(QPainter &painter) const;
    void lookChanged();

    QString m_title;
    QFont m_font = fonts::bodyM();
    int m_lines = 1;
    int m_imageSpacing = 8;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    ButtonLook m_look;
    std::optional<ButtonLook> m_checkedLook;
    std::optional<ButtonLook> m_disabledLook;
    QMetaObject::Connection m_action;
    bool m_showsFocus = false;
    quint64 m_face = 0;  ///< Counts the changes of what the button shows, as far as a press can tell them apart.
    std::optional<Press> m_lastPress;
};

}  // namespace kivra
