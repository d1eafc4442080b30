#pragma once

#include "ui/kit/shadow.h"

#include <QEvent>
#include <QPainterPath>
#include <QWidget>

#include <optional>

namespace kivra {

enum class Corner { topLeft = 1, topRight = 2, bottomLeft = 4, bottomRight = 8 };
Q_DECLARE_FLAGS(Corners, Corner)

inline constexpr Corners topCorners{Corner::topLeft, Corner::topRight};
inline constexpr Corners bottomCorners{Corner::bottomLeft, Corner::bottomRight};
inline constexpr Corners allCorners{Corner::topLeft, Corner::topRight, Corner::bottomLeft, Corner::bottomRight};

/// A corner radius that makes a capsule of any view.
inline constexpr int capsule = 10'000;

QPainterPath roundedPath(const QRectF &rect, double radius, Corners corners = allCorners);

/// Fills a rectangle without leaving this thread. Qt hands a translucent fill of more than about 96 rows to a pool of
/// threads, and starts one for each core the first time; for a fill the size of a phone's screen, that costs more
/// than the blend. It is filled in bands of 64 rows.
void fillRect(QPainter &painter, const QRect &rect, const QColor &color);

/// The fill, border, corners and shadow that every view of the kit has.
///
/// A widget cannot paint outside itself, so its shadow is painted by its *ground*: the nearest ancestor that has a
/// fill, or that was told to carry shadows.
class Surface {
public:
    virtual ~Surface() = default;

    void setBackgroundColor(const QColor &color);
    void setBorder(const QColor &color, double width = 1);
    void setCornerRadius(int radius) { round(allCorners, radius); }
    void round(Corners corners, int cornerRadius);
    void setShadow(const std::optional<Shadow> &shadow);

    /// For a clear container that floats above other views, which would hide the shadows of its children.
    void setCarriesShadows(bool carries) { m_carriesShadows = carries; }

    QColor backgroundColor() const { return m_backgroundColor; }
    int cornerRadius() const { return m_cornerRadius; }
    Corners roundCorners() const { return m_corners; }

    /// The shape of the view, or of a line that runs `inset` inside its edge.
    QPainterPath outline(double inset = 0) const;

    /// The part of a picture that lands at `frame` in the view and shows within its outline, with the outline's
    /// smooth corners cut into it, at the picture's own scale. Filling the outline with the picture draws the same,
    /// but Qt hands the fill of such a shape to its pool of threads in pieces, as it does a large translucent fill
    /// (see fillRect()), and on a busy machine the wait for them costs milliseconds each paint; this is worked out
    /// here, once, and the result is then drawn as it is.
    QImage cutToOutline(const QImage &picture, const QRect &frame) const;

    /// The view's frame with its shadow, in its parent's coordinates.
    QRect frameWithShadow() const;

    /// Has the ground repaint this view's shadow, which follows the view's opacity as it fades.
    void updateShadow() const;

protected:
    explicit Surface(QWidget &widget) : m_widget(widget) {}

    /// Paints the fill, the border, and the shadows that lie on this view.
    void paintSurface(QPainter &painter, const QRect &dirty, const std::optional<QColor> &fill = {}) const;

    /// Has the ground repaint its shadows, after this view or what it holds has moved.
    void updateGround() const;

    /// For a view whose painting starts with its surface: while the fill is solid and square, Qt need not paint what
    /// lies beneath it, which spares a frame a fill of the window for every view on top.
    void coversWhenFilled();

    bool isGround() const { return m_carriesShadows || m_backgroundColor.alpha() > 0; }
    void noteEvent(const QEvent &event) const;

private:
    static void paintShadowsIn(const QWidget &container, QPoint origin, QPainter &painter, const QRect &dirty);
    void updateCover();

    QWidget &m_widget;
    QColor m_backgroundColor = palette::clear;
    QColor m_borderColor = palette::clear;
    double m_borderWidth = 0;
    int m_cornerRadius = 0;
    Corners m_corners = allCorners;
    std::optional<Shadow> m_shadow;
    bool m_carriesShadows = false;
    bool m_coversWhenFilled = false;
};

/// Gives one of Qt's widgets a Surface.
template <class Widget>
class WithSurface : public Widget, public Surface {
protected:
    explicit WithSurface(QWidget *parent) : Widget(parent), Surface(static_cast<QWidget &>(*this)) {}

    bool event(QEvent *event) override
    {
        noteEvent(*event);
        return Widget::event(event);
    }
};

/// A plain view: clear until it is given a fill.
class Box : public WithSurface<QWidget> {
public:
    explicit Box(QWidget *parent = nullptr) : WithSurface(parent) { coversWhenFilled(); }
    explicit Box(const QColor &backgroundColor, int cornerRadius = 0, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// A hairline across its parent's layout.
Box *separator(const QColor &color = palette::Contents::bgGray, int thickness = 1);

/// The line of a note: dashed through the middle of the view, or solid along its bottom.
class DashedLine : public QWidget {
public:
    explicit DashedLine(QWidget *parent = nullptr) : QWidget(parent) {}

    void makeDashedBorderLine(bool isSolid);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isSolid = false;
};

}  // namespace kivra

Q_DECLARE_OPERATORS_FOR_FLAGS(kivra::Corners)
