/*
 * Runs downloads and uploads through a router against a local server and checks both ends: what
 * the listener was told and what the server received. Downloads are started, paused, resumed or
 * cancelled by actions that carry the same model the download began with. The server sends the
 * file in delayed pieces, which leaves time to act in the middle of a transfer. Uploads begin
 * after a delay, so the test has to advance the clock before it looks for a request.
 */
#include "net/net_fixture.h"

namespace kivra::test {
namespace {

using namespace std::chrono_literals;

// Serves as delegate for both directions and just keeps what it is told. The optionals stay empty
// until their callback has come, which is what the tests wait for.
class Listener final : public DownloadDelegate, public StreamHandlerDelegate {
public:
    qint64 received = 0;
    std::optional<Result<QByteArray>> file;
    QList<double> percents;
    std::optional<QByteArray> prepared;

    // The count is a running total, so it replaces the last value instead of being added to it.
    void didReceiveData(const QUrl &, qint64 totalBytes, std::optional<qint64>) override { received = totalBytes; }
    void didFinishDownloading(const QUrl &, const Result<QByteArray> &result) override { file = result; }
    void sending(double, double percent, const QUrl &, const DownloadModelProtocol *) override { percents << percent; }
    HTTPHeaders needHeaders(const DownloadModelProtocol &) override { return {}; }
    void prepareDataEnd(const QByteArray &data) override { prepared = data; }
};

class Transfers : public NetFixture {
protected:
    HttpsServer &server = serve();
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    ProbeRouter router;
    // 200,003 bytes. The ending differs from the filler, so a resumed file that lost or repeated
    // its tail does not compare equal.
    const QByteArray file = QByteArray(200'000, 'k') + "end";

    /// Serves the file slowly, from where a range asks.
    void serveFile()
    {
        server.on("GET", "/file", [this](const ReceivedRequest &request) {
            const QByteArray range = request.header("Range");
            // Skips the six characters of "bytes=" and reads up to the dash: in "bytes=40000-" the
            // dash is at 11, so five characters give 40000. Without the header the file starts at
            // 0.
            const qsizetype from = range.isEmpty() ? 0 : range.mid(6, range.indexOf('-') - 6).toLongLong();
            // 200,003 bytes in pieces of 20,000 make eleven pieces, 40 ms apart, so the transfer
            // lasts long enough to be paused.
            Reply reply{.status = from ? 206 : 200,
                        .body = file.mid(from),
                        .contentType = "application/octet-stream",
                        .headers = {{"ETag", "\"v1\""}},
                        .pieceSize = 20'000,
                        .pieceDelay = 40ms};
            // The last position is inclusive, hence the size less one: from 40000 this gives
            // "bytes 40000-200002/200003".
            if (from)
                reply.headers << bank::Header{"Content-Range", "bytes " + QByteArray::number(from) + "-" +
                                                                   QByteArray::number(file.size() - 1) + "/" +
                                                                   QByteArray::number(file.size())};
            return reply;
        });
    }
};

TEST_F(Transfers, APausedDownloadResumesWhereItStopped)
{
    serveFile();
    const auto model = std::make_shared<DownloadModelProtocol>(DownloadModelProtocol{.url = server.url("/file")});
    router.download(model, listener);
    ASSERT_TRUE(waitUntil([&] { return listener->received >= 40'000; }));

    router.downloadOn({DownloadAction::pause, model});
    const Download paused = router.activeDownloads().value(model->url);
    EXPECT_FALSE(paused.isDownloading);
    ASSERT_TRUE(paused.resumeData);
    // More than the awaited 40,000 bytes may have come by now, so the range below is compared with
    // what was really kept.
    const qsizetype kept = paused.resumeData->received.size();
    EXPECT_GE(kept, 40'000);

    router.downloadOn({DownloadAction::resume, model});
    router.downloadOn({DownloadAction::resume, model});  // Already running: nothing happens.
    ASSERT_TRUE(waitUntil([&] { return listener->file.has_value(); }));
    ASSERT_TRUE(*listener->file) << listener->file->error().message.toStdString();
    EXPECT_EQ((*listener->file)->size(), file.size());
    EXPECT_TRUE(**listener->file == file);
    // The first request and one resume: the repeated resume must not have sent a third.
    ASSERT_THAT(server.received(), SizeIs(2));
    EXPECT_EQ(server.received().back().header("Range"), "bytes=" + QByteArray::number(kept) + "-");
    // The ETag of the first answer goes back, so that a server sends the rest only if the file is
    // still the same one.
    EXPECT_EQ(server.received().back().header("If-Range"), "\"v1\"");
}

TEST_F(Transfers, ACancelledDownloadIsForgotten)
{
    serveFile();
    const auto model = std::make_shared<DownloadModelProtocol>(DownloadModelProtocol{.url = server.url("/file")});
    router.download(model, listener);
    router.downloadOn({DownloadAction::cancel, model});
    // Resuming after a cancel must find nothing to take up. The events pumped below give a late
    // result the chance to show itself.
    router.downloadOn({DownloadAction::resume, model});
    EXPECT_TRUE(router.activeDownloads().isEmpty());
    pumpEvents();
    EXPECT_FALSE(listener->file);
}

TEST_F(Transfers, AnUploadSendsAllTheBytesItWasGiven)
{
    server.on("POST", "/uploadStream", [](const ReceivedRequest &) { return Reply{.body = "stored"}; });
    deployment().uploadAddress = server.url("/uploadStream").toString();
    QByteArray payload(3'000'000, '\0');
    // Seven is odd, so the bytes run through all 256 values before they repeat, zero and line
    // breaks included. A body handled as text would not survive that.
    for (qsizetype index = 0; index < payload.size(); ++index)
        payload[index] = char(index * 7);

    router.upload(payload, listener);
    pumpEvents();
    EXPECT_THAT(server.received(), IsEmpty());  // It starts writing a second later.
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return !listener->percents.isEmpty() && listener->percents.back() == 100; }));
    // Full progress is the sender's view; the server may still be reading, so its record is
    // awaited separately.
    ASSERT_TRUE(waitUntil([&] { return server.received().size() == 1; }));
    const ReceivedRequest got = server.received().front();
    EXPECT_EQ(got.body.size(), payload.size());
    EXPECT_TRUE(got.body == payload);
    EXPECT_EQ(got.header("fileName"), "BigData_");
    EXPECT_TRUE(got.header("path").isEmpty());
}

TEST_F(Transfers, WithoutBytesATestPayloadIsPrepared)
{
    router.uploader().delegate = listener;
    router.uploader().testUploadBigData(2);
    ASSERT_TRUE(waitUntil([&] { return listener->prepared.has_value(); }));
    EXPECT_EQ(*listener->prepared, "A big data with very more count: 0, \nA big data with very more count: 1, \n"
                                   "A big data with very more count: 2, \n");
    EXPECT_EQ(router.uploader().data, *listener->prepared);
}

}  // namespace
}  // namespace kivra::test
