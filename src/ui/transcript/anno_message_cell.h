#pragma once

#include "ui/kit/animation.h"
#include "ui/transcript/base_chat_view_cell.h"

#include <functional>

namespace kivra {

class WebView;

/// An image that turns, for the arrow of a note.
class TurningImageView : public QWidget {
public:
    explicit TurningImageView(const Image &image, QWidget *parent = nullptr);

    /// In radians; animated unless the duration is zero.
    void turnTo(double angle, Duration duration);
    double angle() const { return m_angle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Image m_image;
    double m_angle = 0;
    Animation m_turn;
};

/// A note that opens and closes under its title line, or the title line of a notice that opens in the form sheet.
class AnnoMessageCell : public BaseChatViewCell {
public:
    explicit AnnoMessageCell(QWidget *parent = nullptr);
    ~AnnoMessageCell() override;

    /// Called on a tap anywhere on the note.
    void setOnClickedAnno(std::function<void()> action) { m_onClickedAnno = std::move(action); }

    Label *annoTitleLabel() const { return m_annoTitleLabel; }
    ImageView *annoImageView() const { return m_annoImageView; }
    TurningImageView *annoArrowImageView() const { return m_annoArrowImageView; }
    DashedLine *underline() const { return m_underline; }

    /// Where the note's page goes, below the title line.
    Box *contentArea() const { return m_contentArea; }

    /// The page of an open note: made when the note is first opened.
    WebView *annoContentWebView() const { return m_annoContentWebView; }

    /// Gives the page's view back as the cell leaves the screen.
    void prepareForReuse() override;

protected:
    void configure(const MockMessage &message) override;
    void apply(const BaseMessageAttributes &attributes) override;

    void showContent(const AnnoModel &model);

private:
    Box *m_annoBaseView;
    ImageView *m_annoImageView;
    Label *m_annoTitleLabel;
    TurningImageView *m_annoArrowImageView;
    DashedLine *m_underline;
    Box *m_contentArea;
    WebView *m_annoContentWebView = nullptr;
    QMetaObject::Connection m_loadConnection;
    QString m_loadedContent;
    std::function<void()> m_onClickedAnno;
    bool m_isFirstConfigure = true;
};

/// A short grey note across the transcript, without an avatar.
class AnnoTwoMessageCell : public BaseChatViewCell {
public:
    explicit AnnoTwoMessageCell(QWidget *parent = nullptr);

    Label *annoTitleLabel() const { return m_annoTitleLabel; }

protected:
    void configure(const MockMessage &message) override;
    void apply(const BaseMessageAttributes &attributes) override;

private:
    Box *m_annoBaseView;
    Label *m_annoTitleLabel;
};

}  // namespace kivra
