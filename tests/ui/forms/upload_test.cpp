/*
 * Tests the upload of documents from picking to the final answer. Helpers make real PNG, JPEG,
 * HEIC and PDF bytes in memory, the fixture class saves them to a folder and picks them through
 * the file dialog, and the form prepares each file before it takes a slot. Prepared files go to
 * the fixture's bank in one request, whose reply feeds the answer. prepareUpload is also called
 * directly for its limits and its error texts.
 */
#include "form_fixture.h"
#include "ui/forms/upload/upload_file.h"
#include "ui/forms/upload/upload_form.h"
#include "ui/kit/button.h"

#include <libheif/heif.h>

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;

// Draws a light page with a line of text. With noisy set, random pixels then cover everything,
// which PNG can hardly compress, so the file becomes large.
QImage photo(int width, int height, bool noisy = false)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor("#dfe8e2"));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, "薪資轉帳明細");
    if (noisy) {
        auto *random = QRandomGenerator::global();
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            // Format_RGB32 expects the top byte to be 0xff.
            for (int x = 0; x < width; ++x)
                line[x] = random->generate() | 0xff000000;
        }
    }
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Encodes the picture as HEIC with libheif, as Qt's image writer is not relied on for this format.
// The picture, the encoder and the context are released by hand, after the bytes have been written
// out.
QByteArray heic(const QImage &source)
{
    // This format fixes the byte order as R, G, B, A, which is what the interleaved RGBA plane
    // below takes.
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_image *picture = nullptr;
    heif_image_create(image.width(), image.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGBA, &picture);
    heif_image_add_plane(picture, heif_channel_interleaved, image.width(), image.height(), 8);
    int stride = 0;
    uint8_t *pixels = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    // Copied row by row because libheif may pad its rows: stride can exceed width times 4.
    for (int y = 0; y < image.height(); ++y)
        memcpy(pixels + y * stride, image.constScanLine(y), size_t(image.width()) * 4);
    heif_context_encode_image(context, picture, encoder, nullptr, nullptr);
    QByteArray bytes;
    // The callback has no captures, so it converts to the C function pointer that libheif wants;
    // the target byte array arrives through the user data argument.
    heif_writer writer{1, [](heif_context *, const void *data, size_t size, void *target) {
                           static_cast<QByteArray *>(target)->append(static_cast<const char *>(data), qsizetype(size));
                           return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                       }};
    heif_context_write(context, &writer, &bytes);
    heif_image_release(picture);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

QByteArray pdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(100, 100, "Statement");
    // Ending the painter finishes the document; before that the bytes are not a complete PDF.
    painter.end();
    return bytes;
}

class Upload : public FormSheetOf<UploadForm, BankFormSheet> {
public:
    QString save(const QString &name, const QByteArray &bytes)
    {
        QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file is closed, and its bytes flushed, when it goes out of scope here.
        return path;
    }

    /// Picks a file through the real dialog, from the first free slot.
    void pick(const QString &source, const QString &path)
    {
        click(sheet, "選擇檔案");
        click(sheet, source);
        QFileDialog *dialog = form()->fileDialog();
        ASSERT_NE(dialog, nullptr);
        // "fileNameEdit" is the object name inside Qt's own dialog widget; a native dialog would
        // have no such child.
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->setText(path);  // As the customer types or pastes it.
        // Watching starts before Return is pressed, so a file that is taken at once is not missed.
        QSignalSpy taken(form(), &UploadForm::fileTaken);
        press(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !taken.isEmpty(); }, 10s));
        pumpEvents();
    }

    // Sums up the slots as text: "-" for a free one, and a " ✗" after the name of a refused file.
    QStringList names() const
    {
        QStringList found;
        for (const auto &slot : form()->fileSlots())
            found << (slot ? slot->fileName + (slot->errorMsg ? " ✗" : "") : "-");
        return found;
    }
};

TEST_F(Upload, FilesArePickedPreparedRefusedAndUploadedTogether)
{
    open(Kind::UploadMultiCredLimit, "upload_documents", &services);
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    pick("檔案", save("statement.pdf", pdf()));
    pick("相簿", save("IMG_0042.heic", heic(photo(400, 300))));
    pick("檔案", save("broken.pdf", "%PDF-1.4 nothing else"));
    // The HEIC photo has become a JPEG and changed its name to match. The refused file keeps its
    // slot, and a free one still follows.
    EXPECT_THAT(names(), ElementsAre("statement.pdf", "IMG_0042.jpg", "broken.pdf ✗", "-"));
    EXPECT_THAT(visibleTexts(sheet), Contains("不支援此檔案，請選擇其他檔案"));

    // One refused file holds back the whole upload: the header shows an error and no request is
    // made until that file is deleted.
    click(sheet->bottomBtn());
    EXPECT_TRUE(form()->showsHeaderError());
    EXPECT_EQ(requestsTo("/flow/creditLimitUploadDatas"), 0);

    click(sheet, "刪除 broken.pdf");
    EXPECT_FALSE(form()->showsHeaderError());
    click(sheet->bottomBtn());
    click(sheet->bottomBtn());  // Once is enough.
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }, 10s));
    EXPECT_EQ(requestsTo("/flow/creditLimitUploadDatas"), 1);
    const auto files = bank->uploads();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[1].fileName, "IMG_0042.jpg");
    // Converting the photo keeps its width of 400 pixels, well under the limit.
    EXPECT_TRUE(QImage::fromData(files[1].data, "JPEG").width() == 400);
    ASSERT_EQ(answers.size(), 1);
    // The path comes from the bank's reply, so the answer can only follow the upload.
    EXPECT_THAT(wire(answers[0]), HasText(R"j("pathD":"/uploads/CL-20240520-0007")j"));
    EXPECT_THAT(wire(answers[0]), HasText(R"j("textMessage":"(已上傳財力證明文件)")j"));
}

TEST_F(Upload, AnUploadThatEndsAfterClosingSendsNothingMore)
{
    open(Kind::UploadMultiCredLimit, "upload_documents", &services);
    pick("相簿", save("slip.png", encoded(photo(300, 200), "PNG")));
    click(sheet->bottomBtn());
    // Leaves while the upload is on its way. The request still reaches the bank, but its reply
    // must not add an answer to the cancellation.
    click(sheet->bottomLeftBtn());
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/creditLimitUploadDatas") == 1; }));
    // Leaves time for a late reply, which would show as a second answer.
    pumpFor(500ms);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_THAT(wire(answers[0]), HasText(R"j("secondBotIntent":"cancelUpload")j"));
}

TEST_F(Upload, LargeImagesShrinkAtThreePixelsAPointAndBadFilesAreNamed)
{
    // The last two arguments are the limit in megabytes and the width in points: 375 points at
    // three pixels each allow 1125 pixels, and 3 << 20 is 3145728 bytes.
    const UploadFile shrunk = prepareUpload(encoded(photo(3000, 2000, true), "PNG"), "scan.png", 3, 375);
    EXPECT_EQ(shrunk.errorMsg, std::nullopt);
    ASSERT_TRUE(shrunk.data);
    EXPECT_LE(shrunk.data->size(), 3 << 20);
    EXPECT_LE(QImage::fromData(*shrunk.data).width(), 1125);

    // A real PDF start followed by 5 MB of filler gets past the type check and fails on size; a
    // document is not shrunk as an image is.
    const UploadFile big = prepareUpload(QByteArray(5 << 20, 'x').prepend(pdf()), "big.pdf", 3, 375);
    EXPECT_EQ(big.errorMsg, "檔案大小超過 3MB，請選擇其他檔案");
    EXPECT_EQ(prepareUpload(QByteArray(), "empty.png", 3, 375).errorMsg, "不支援此檔案，請選擇其他檔案");
    EXPECT_EQ(prepareUpload(QByteArray("text"), "notes.txt", 3, 375).errorMsg, "不支援此檔案，請選擇其他檔案");
    EXPECT_EQ(prepareUpload(QByteArray("not a picture"), "photo.jpg", 3, 375).errorMsg, "不支援此檔案，請選擇其他檔案");
    // Only the last extension is replaced, in whatever case it is written; an earlier ".jpeg" is
    // part of the name.
    EXPECT_EQ(withExtension("my.jpeg.trip.jpeg", "jpg"), "my.jpeg.trip.jpg");
    EXPECT_EQ(prepareUpload(encoded(photo(20, 20), "JPEG"), "a.jpeg.JPEG", 3, 375).fileName, "a.jpeg.jpg");
}

TEST_F(Upload, AVanishedFileIsRefusedAndTheCameraSaysWhenThereIsNone)
{
    open(Kind::UploadMultiCredLimit, "upload_documents", &services);
    QSignalSpy taken(form(), &UploadForm::fileTaken);
    // The path was never created, so reading fails; the file still takes a slot, marked as
    // refused.
    form()->takeFile(folder.filePath("gone.png"));
    ASSERT_TRUE(waitUntil([&] { return !taken.isEmpty(); }));
    EXPECT_THAT(names(), ElementsAre("gone.png ✗", "-", "-"));
    click(sheet, "選擇檔案");
    click(sheet, "拍照");
    EXPECT_THAT(visibleTexts(window.get()), Contains("請開啟相機權限"));
    EXPECT_THAT(visibleTexts(window.get()), Contains("使用此功能需要開啟相機的權限"));
    click(window.get(), "取消");
    EXPECT_THAT(visibleTexts(window.get()), Not(Contains("請開啟相機權限")));
}

TEST_F(Upload, LooksWellInTheGallery)
{
    open(Kind::UploadMultiCredLimit, "upload_documents", &services);
    pick("檔案", save("薪資明細_11月.pdf", pdf()));
    pick("檔案", save("broken.pdf", "%PDF-1.4"));
    // Tapping with a refused file brings up the header error, so the picture shows it along with
    // the menu of sources.
    click(sheet->bottomBtn());
    click(sheet, "選擇檔案");
    expectWellDrawn(*this, window.get(), "form_upload_documents");
}

}  // namespace
}  // namespace kivra::test
