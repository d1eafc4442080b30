/*
 * Turns the raw bytes of a picked file into an UploadFile that is either ready to send or carries
 * the reason for its refusal. prepareUpload() drives the rest: it judges the kind by the file
 * name's extension, proves that the content can be read, converts HEIC to JPEG and then applies
 * the size limit. It works from its arguments and touches no widget, which lets a worker thread
 * run it.
 */
#include "ui/forms/upload/upload_file.h"

#include <libheif/heif.h>

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPdfDocument>

#include <memory>

namespace kivra {

namespace {
constexpr qint64 megabyte = 1 << 20;
constexpr double pixelsPerPoint = 3;
const QString unsupported = "不支援此檔案，請選擇其他檔案";

QString extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf('.');
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

std::optional<QByteArray> encode(const QImage &image, const QString &extension)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An extension other than PNG gives JPEG, so callers must pass a name whose extension agrees
    // with that.
    const bool isPng = extension.compare("png", Qt::CaseInsensitive) == 0;
    if (!image.save(&buffer, isPng ? "PNG" : "JPEG", 100))
        return std::nullopt;
    return bytes;
}

/// The first image of a HEIC file, or a null image.
QImage decodeHeic(const QByteArray &data)
{
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    // The context reads straight from `data` without a copy, so `data` has to outlive it; here
    // both last until the function returns.
    if (heif_context_read_from_memory_without_copy(context.get(), data.constData(), size_t(data.size()), nullptr)
            .code != heif_error_Ok)
        return {};
    heif_image_handle *rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle,
                                                                                    heif_image_handle_release);
    heif_image *rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
        heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, heif_image_release);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return {};
    // The QImage made from `pixels` merely points into libheif's buffer, which is released on
    // return. copy() gives the result its own memory. The stride is passed because rows may be
    // padded beyond width * 4 bytes.
    return QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
}

bool isReadablePdf(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // Declared after the buffer, so that it is destroyed first and does not outlive the device it
    // reads from.
    QPdfDocument document;
    document.load(&buffer);
    return document.status() == QPdfDocument::Status::Ready && document.pageCount() > 0;
}
}  // namespace

QString withExtension(const QString &fileName, const QString &extension)
{
    // Cuts at the last dot: "scan.v2.heic" with "jpg" becomes "scan.v2.jpg", and "scan" becomes
    // "scan.jpg".
    const qsizetype dot = fileName.lastIndexOf('.');
    return (dot < 0 ? fileName : fileName.left(dot)) + "." + extension;
}

QString cameraFileName()
{
    return QDateTime::currentDateTime().toString("yyyyMMddHHmmss") + ".jpg";
}

UploadFile prepareUpload(const std::optional<QByteArray> &data, const QString &fileName, int maxMegabytes,
                         int screenWidth)
{
    // Lower case here, so "PHOTO.HEIC" passes the tests below. A name without a dot gives an empty
    // extension and is refused.
    const QString extension = extensionOf(fileName).toLower();
    const QString tooLarge = QString("檔案大小超過 %1MB，請選擇其他檔案").arg(maxMegabytes);
    UploadFile refused{std::nullopt, fileName, unsupported};
    static const QStringList accepted{"png", "jpg", "jpeg", "heic", "pdf"};
    if (!data || data->isEmpty() || !accepted.contains(extension))
        return refused;

    UploadFile file{data, fileName, std::nullopt};
    QImage image;
    if (extension == "pdf") {
        if (!isReadablePdf(*data))
            return refused;
    } else {
        // Decoded even when the bytes will be sent as they are: this shows that the content is an
        // image, and the shrinking loop needs the pixels.
        image = extension == "heic" ? decodeHeic(*data) : QImage::fromData(*data);
        if (image.isNull())
            return refused;
        if (extension == "jpeg" || extension == "heic")
            file.fileName = withExtension(fileName, "jpg");
        if (extension == "heic") {
            file.data = encode(image, "jpg");
            if (!file.data)
                return refused;
        }
    }

    // Widened to 64 bits before the multiplication. A limit of 3 gives 3 * 1048576 = 3145728
    // bytes, and a file of exactly that size passes. A HEIC file is measured by its JPEG form, not
    // by the bytes that were picked.
    const qint64 limit = qint64(maxMegabytes) * megabyte;
    if (file.data->size() <= limit)
        return file;
    if (extension == "pdf") {
        file.errorMsg = tooLarge;
        return file;
    }
    const QString outExtension = extensionOf(file.fileName);
    // Up to ten tries, from full width down to a tenth. With a screen width of 400 the widths are
    // 1200, 1080, 960 and so on to 120. Each try scales the original image, so losses do not add
    // up, and qMin keeps a narrow image from being enlarged.
    for (int pass = 0; pass < 10; ++pass) {
        const double factor = 1.0 - 0.1 * pass;
        const int width = qMax(1, qRound(factor * screenWidth * pixelsPerPoint));
        const QImage smaller = image.scaledToWidth(qMin(width, image.width()), Qt::SmoothTransformation);
        if (std::optional<QByteArray> encoded = encode(smaller, outExtension))
            file.data = std::move(encoded);
        if (file.data->size() <= limit)
            return file;
    }
    // Still too large after the last pass. The file keeps its data beside the error, so callers
    // must look at errorMsg and not just at whether data is present.
    file.errorMsg = tooLarge;
    return file;
}

}  // namespace kivra
