#pragma once

#include "ui/kit/animation.h"
#include "ui/kit/box.h"

#include <QPointer>

#include <memory>

namespace kivra {

class DragTracker;

/// Scrolls along one axis by drag, wheel, keys and, if asked, a slim bar. What moves across its axis is left to the
/// views around it. Subclasses place the content.
class ScrollView : public Box {
    Q_OBJECT

public:
    /// A property for a view inside that handles drags itself.
    static constexpr auto keepsDrags = "kivraKeepsDrags";

    ~ScrollView() override;

    Qt::Orientation orientation() const { return m_orientation; }

    /// From 0, at the start, to maximumOffset().
    int offset() const { return m_offset; }
    int maximumOffset() const;
    bool canScroll() const { return maximumOffset() > 0; }
    bool isAtEnd() const { return m_offset >= maximumOffset(); }

    virtual int contentLength() const = 0;
    int viewportLength() const;

    void scrollTo(int offset, bool animated = false);

    /// Follows the end even if it moves on the way there.
    void scrollToEnd(bool animated = false);

    /// Brings the start of a view inside to the start of the viewport, or as near as the content's end allows. It
    /// follows the view if the view moves on the way there, as rows laid out afresh around it move it.
    void scrollToStartOf(QWidget *view, bool animated = false);

    void setShowsScrollBar(bool shows);

signals:
    void scrolled();

    /// The customer moved the content, or tried to at its end, by any means.
    void dragged();

protected:
    explicit ScrollView(Qt::Orientation orientation, QWidget *parent);

    /// Places the content for the present offset and size.
    virtual void layOutContent() = 0;

    /// Holds the offset within the content, lays out, and reports any change.
    void refresh();

    /// Corrects the offset for content that moved beneath it, without disturbing a scroll that is under way.
    void shiftOffset(int distance) { m_offset += distance; }

    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    class Bar;

    void moveTo(int offset);
    void dragBy(double distance);
    void glideBy(double distance, Duration duration, bool isDrag);
    void reveal(QWidget *focused);

    Qt::Orientation m_orientation;
    int m_offset = 0;
    int m_reportedOffset = 0;
    double m_dragRemainder = 0;
    Animation m_glide;
    std::unique_ptr<DragTracker> m_dragTracker;
    Bar *m_bar = nullptr;
};

/// Scrolls one view, which stays alive and takes the length that it asks for.
class ContentScrollView : public ScrollView {
    Q_OBJECT

public:
    explicit ContentScrollView(Qt::Orientation orientation = Qt::Vertical, QWidget *parent = nullptr);

    /// Give it a layout. It is at least as long as the viewport.
    QWidget *content() const { return m_content; }

    /// Puts a new content in place of the old, with this layout, already laid out: no row of it is shown before it
    /// has its place, so that nothing drawn or tapped meets a row half placed. The old content is deleted.
    void replaceContent(QLayout *layout);

    int contentLength() const override;
    QSize sizeHint() const override { return m_content->sizeHint(); }

protected:
    void layOutContent() override;
    bool event(QEvent *event) override;

private:
    QWidget *m_content;
};

}  // namespace kivra
