#pragma once

#include "ui/kit/box.h"
#include "ui/kit/image.h"

#include <memory>
#include <optional>

namespace kivra {

class ImageDownload;

enum class ContentMode { scaleToFill, scaleAspectFit, scaleAspectFill, center };

/// The address of a picture, and whether it moves.
struct PhotoType {
    static PhotoType gifUrl(const QString &link) { return {link, true}; }
    static PhotoType url(const QString &link) { return {link, false}; }

    QString link;
    bool isGif = false;
};

/// Shows an Image within its own corners. A GIF plays only while the view is shown.
class ImageView : public Box {
    Q_OBJECT

public:
    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const Image &image, QWidget *parent = nullptr);
    ~ImageView() override;

    const Image &image() const { return m_image; }

    /// Also gives up any download.
    void setImage(const Image &image);

    /// Shows named artwork that moves, such as "talk_loading"; nothing when there is none of that name.
    void loadGif(const QString &name) { setImage(Image::named(name)); }
    void setContentMode(ContentMode mode);

    /// Shows the picture at an http or https address: at once when it is cached, otherwise when it arrives, unless
    /// another was asked for since. An empty view shows the stock placeholder meanwhile, and `placeholder` when the
    /// link is no such address.
    void downloaded(const PhotoType &photo, ContentMode mode, const Image &placeholder = {});
    void downloaded(const QString &link, ContentMode mode, const Image &placeholder = {});

    /// While a download is under way the view shows its own ground, a plain card, in place of the stock placeholder.
    void setPlainWhileLoading(bool plain) { m_isPlainWhileLoading = plain; }

    bool isDownloading() const { return m_download != nullptr; }
    bool isPlaying() const { return m_player != nullptr; }

    QSize sizeHint() const override;

    /// Where the picture lands within the view, after its content mode.
    QRect imageFrame() const;

signals:
    void downloadFinished(bool succeeded);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    class Player;

    void cancelDownload();
    void restartPlayer();

    /// The picture at `frame` and this scale, cut to the outline (see Surface::cutToOutline()): made again only when
    /// one of them changes, and let go while the view is hidden.
    QPixmap cutPicture(const QRect &frame, double scale) const;

    /// The pixels that a picture covers here.
    QSize shownPixels() const;

    Image m_image;
    ContentMode m_contentMode = ContentMode::scaleAspectFit;
    ImageDownload *m_download = nullptr;
    std::unique_ptr<Player> m_player;
    bool m_isPlainWhileLoading = false;
    /// What the cut picture was made from, and the cut.
    struct Cut {
        struct From {
            QString picture;
            QRect frame;
            double scale = 1;
            QSize size;
            QPainterPath outline;
            bool operator==(const From &) const = default;
        } from;
        QPixmap picture;
    };
    mutable std::optional<Cut> m_cut;
};

/// Named artwork at a fixed size: its own, unless one is given.
ImageView *icon(const QString &name, QSize size = {});

}  // namespace kivra
