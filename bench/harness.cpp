/*
 * Hosts the chat in a window as a bank's app would, watches the event loop for painted frames and
 * reads the process's figures from /proc and the allocator. BenchApplication::notify() brackets
 * each outermost event of the GUI thread and reports those that painted through onFrame, which
 * waitForPaint() borrows while it turns the loop. Host first sets the platform's stores, the
 * trusted root and the shared KivraChatBot's settings, and then shows its window; open() and
 * close() act on that shared object, so a process has one Host at a time. The memory and processor
 * figures add up this process and its descendants, except where a function reads only its own.
 */
#include "bench/harness.h"

#include "conversation/chat_session.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "ui/chat/kivra_navigation_controller.h"

#include <kivra/kivra_chat_bot.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <QThread>
#include <malloc.h>

#include <ctime>
#include <unistd.h>

namespace kivra::bench {

BenchApplication::BenchApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool BenchApplication::notify(QObject *receiver, QEvent *event)
{
    // A frame is whatever the event loop hands out that paints: an update request, an exposure, or a repaint inside
    // some other event's handling. Other threads deliver their own events through here as well; they paint nothing,
    // and counting them would corrupt the depth that this thread keeps.
    if (QThread::currentThread() != thread() || quiet > 0)
        return QApplication::notify(receiver, event);
    // Painting reaches notify() nested inside the event that caused it. Only the outermost event
    // starts the clock and clears the list, so all widgets painted under it count as one frame.
    const bool isOutermost = m_depth == 0;
    if (isOutermost) {
        m_frameStart = Clock::now();
        m_painted.clear();
    }
    ++m_depth;
    const bool result = QApplication::notify(receiver, event);
    --m_depth;
    // The type is tested first, because the handling may have destroyed the receiver, as a
    // deferred deletion does; it is touched only after a paint event.
    if (event->type() == QEvent::Paint && receiver->isWidgetType())
        m_painted.push_back(static_cast<QWidget *>(receiver));
    if (!isOutermost)
        return result;
    // The callbacks below may turn the event loop, and the depth is back at 0 by then, so an event
    // in there starts a frame of its own and overwrites m_frameStart. The copy keeps this frame's
    // start for afterEvent.
    const Clock::time_point began = m_frameStart;
    if (!m_painted.empty()) {
        // Taken before onFrame runs, so that the callback's own work is not part of the frame's
        // cost.
        if (recordsFrameCosts)
            frameCosts.push_back(msSince(began));
        // The list is moved out before the callback, since an event that the callback lets through
        // clears m_painted.
        const std::vector<QWidget *> painted = std::exchange(m_painted, {});
        if (onFrame)
            onFrame(painted);
    }
    if (afterEvent)
        afterEvent(began);
    return result;
}

BenchApplication &app()
{
    // The cast is unchecked: the process's application object must be a BenchApplication, and must
    // exist before anything here is called.
    return *static_cast<BenchApplication *>(qApp);
}

double threadCpuMs()
{
    timespec now{};
    // Seconds and nanoseconds become one figure: 1 s and 500,000,000 ns give 1000 + 500 = 1500 ms.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool waitUntil(const std::function<bool()> &condition, Milliseconds patience)
{
    const Clock::time_point start = Clock::now();
    // The condition is asked before the first turn, so one that already holds returns without
    // handling any event. It is also asked again after each turn before the time is looked at, so
    // a success in the last turn still counts.
    while (!condition()) {
        if (Clock::now() - start > patience)
            return false;
        // At most 5 ms of events for each turn, so that a busy queue cannot keep the condition and
        // the patience from being looked at. With an empty queue the call returns at once, so
        // waiting keeps the processor busy.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void pumpFor(Milliseconds span)
{
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(span);
    while (Clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool isWithin(const QWidget *widget, const QWidget *view)
{
    return widget && view && (widget == view || view->isAncestorOf(widget));
}

bool isWhollyShown(const QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return false;
    QRect shown = widget->rect();
    // Carries the rectangle up through the parents, moving it into each parent's coordinates and
    // cutting it to that parent's area. Any loss of size means that something is hidden: a widget
    // of 100 × 40 at y = -10 keeps only 100 × 30 and the answer is false. The walk ends at the
    // window, whose own position on the screen plays no part.
    for (const QWidget *each = widget; !each->isWindow(); each = each->parentWidget()) {
        shown = shown.translated(each->pos()) & each->parentWidget()->rect();
        if (shown.size() != widget->size())
            return false;
    }
    return true;
}

double inkShare(QWidget *widget)
{
    const Clock::time_point start = Clock::now();
    // grab() sends paint events through notify(); while quiet is above zero they are passed on
    // unrecorded. It is a counter and not a flag, so each increment needs its decrement.
    ++app().quiet;
    // This format has 32 bits for each pixel, which lets the loop below read a line of the image
    // as an array of QRgb.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    --app().quiet;
    QHash<QRgb, qsizetype> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++colours[line[x]];
    }
    // The most frequent colour is taken as the background: if 990 of 1000 pixels share one colour,
    // the share of ink is 1 - 0.99 = 0.01.
    qsizetype background = 0;
    for (const qsizetype count : std::as_const(colours))
        background = std::max(background, count);
    // Multiplied as doubles, so that a large picture cannot overflow an int. A widget without area
    // has 0 pixels and answers 0 instead of dividing by it.
    const auto pixels = static_cast<double>(image.width()) * image.height();
    // The whole look is booked here, grab and counting together, so that its time can be told
    // apart from the chat's.
    app().lookingMs += msSince(start);
    return pixels > 0 ? 1 - static_cast<double>(background) / pixels : 0;
}

void keepPicture(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("KIVRA_BENCH_PICTURES");
    if (folder.isEmpty() || !widget)
        return;
    // As in inkShare(), the drawing for the picture must not count as a frame.
    ++app().quiet;
    widget->grab().save(QDir(folder).filePath(name + ".png"));
    --app().quiet;
}

std::optional<Clock::time_point> waitForPaint(const std::function<bool(QWidget *)> &isWanted, Milliseconds patience)
{
    std::optional<Clock::time_point> done;
    // The new handler refers to locals of this call, so it has to be taken out again before the
    // function returns. The handler that it replaces hears nothing in the meantime.
    auto previous = std::exchange(app().onFrame, [&](const std::vector<QWidget *> &painted) {
        const Clock::time_point frame = Clock::now();  // Before any look at what it painted.
        // Only the first matching frame is kept; later frames of the same turn of the loop leave
        // the time as it is.
        if (!done && std::ranges::any_of(painted, isWanted))
            done = frame;
    });
    waitUntil([&] { return done.has_value(); }, patience);
    // Put back after a timeout as well, in which case the answer is empty.
    app().onFrame = std::move(previous);
    return done;
}

namespace {

/// Hears the chat's events and lets them pass.
struct QuietHost final : KivraChatBotVerifyDelegate {
    void checkVerifyCode(const QString &, const QString &, const Answer &answer) override
    {
        // The answer is given within the call itself, so no turn of the event loop passes before
        // it.
        answer(R"({"returnCode":"0000"})");
    }
    void goToPXW(const QString &, const QString &, const QString &, const QString &, const QString &,
                 const QString &) override
    {}
    void onRequestSessionRevive() override {}
};

// Held for the whole process, so that the delegate exists for as long as any Host may point the
// chat at it.
const std::shared_ptr<QuietHost> quietHost = std::make_shared<QuietHost>();

QString bundleFolder()
{
    // Made at the first call, shared by later ones and deleted when the process ends.
    static QTemporaryDir folder;
    return folder.path();
}

/// A new customer's store. Made only when asked for: a returning customer's start makes no folder.
QString newCustomerStore()
{
    static QTemporaryDir store;
    return store.filePath("store");
}

/// The root as a bank's app ships it, decoded without starting TLS.
QByteArray derOf(const QByteArray &pem)
{
    // The Base64 text lies between the line break after the BEGIN marker and the END marker; the
    // line breaks inside it are skipped by the decoding. Only the first certificate is read.
    // Without an END marker the result is empty, which pin() does not accept.
    const qsizetype begin = pem.indexOf('\n', pem.indexOf("-----BEGIN CERTIFICATE-----"));
    const qsizetype end = pem.indexOf("-----END CERTIFICATE-----");
    return begin >= 0 && end > begin ? QByteArray::fromBase64(pem.mid(begin, end - begin)) : QByteArray();
}

void pin(const QString &bundle, const QByteArray &rootDer)
{
    // The name without its ending must equal the sslCertPath in customerSettings(), and the folder
    // must be the deployment's bundle directory.
    QFile der(bundle + "/kivra.cer");
    if (rootDer.isEmpty() || !der.open(QIODevice::WriteOnly) || der.write(rootDer) < 0)
        qFatal("The bank's root cannot be pinned");
}

// The login token of the settings and the digest in the credential store both come from this
// value, so that the two belong to the same customer.
constexpr char customerToken[] = "token-1";

/// What the host hands to activeSDK() for the customer, every other setting empty.
HostSettings customerSettings(const QString &flowApiUrl)
{
    // Designated initializers have to follow the order in which HostSettings declares its members.
    return {.appApiUrl = "",
            .webApiUrl = "",
            .flowApiUrl = flowApiUrl,
            .sslCertPath = "kivra",
            .voiceApiUrl = "",
            .voiceCertPath = "",
            .loginToken = customerToken,
            .accountNameList = "",
            .customerData = "",
            .clearFlag = "NO",
            .isFirstUse = "NO"};
}

void saveHistoryTo(SettingsStore &store, const QList<Envelope> &envelopes)
{
    if (!ChatHistory::write(store, envelopes))
        qFatal("The history cannot be saved");
}

}  // namespace

void prepareReturningCustomer(const QString &folder, const bank::StandInBank &bank, const QList<Envelope> &history)
{
    if (!bank.root().writeDer(folder, "kivra"))
        qFatal("The bank's root cannot be pinned");
    // Host opens this same path, the folder plus /store, when it is given the folder as
    // returningCustomer.
    SettingsStore store(folder + "/store");
    saveHistoryTo(store, history);
    // What their last start stored, which this one hands over again and so need not write. The token goes to the
    // system's credential store, which each child keeps in memory.
    CredentialStore secrets;
    storeSettings(customerSettings(bank.flowApiUrl().toString()), store, secrets);
}

Host::Host(const HostSetup &setup)
{
    const bool isReturning = !setup.returningCustomer.isEmpty();
    const QString bundle = isReturning ? setup.returningCustomer : bundleFolder();
    // For a returning customer this must be the store that prepareReturningCustomer() filled. For
    // a new one the path lies in a temporary folder that is made here, on demand.
    platform().settings = std::make_shared<SettingsStore>(isReturning ? bundle + "/store" : newCustomerStore());
    platform().credentials = std::make_shared<CredentialStore>();
    if (isReturning)  // What the system's credential store would hold for them.
        platform().credentials->setValue(loginTokenKey, ownerDigest(customerToken));

    QString flowApiUrl = setup.bankUrl;
    QByteArray pem = setup.rootPem;
    // Without an address the host runs a bank of its own and takes that bank's root; a rootPem in
    // the setup is then not used.
    if (flowApiUrl.isEmpty()) {
        m_bank = std::make_unique<bank::StandInBank>();
        flowApiUrl = m_bank->flowApiUrl().toString();
        pem = m_bank->root().pem();
    }
    QByteArray rootDer;
    if (setup.trustsBank) {
        const QList<QSslCertificate> roots = QSslCertificate::fromData(pem, QSsl::Pem);
        // The root is added to a copy of the default configuration, which is then set as the new
        // default, so the roots that were already trusted stay. It applies to connections that are
        // made afterwards.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(roots);
        QSslConfiguration::setDefaultConfiguration(tls);
        // value(0) gives a null certificate when the text held none, and its empty DER makes pin()
        // stop the process.
        rootDer = roots.value(0).toDer();
    } else {
        rootDer = derOf(pem);
    }
    // A returning customer's bundle already holds the pinned root, written before this process
    // began.
    if (!isReturning)
        pin(bundle, rootDer);

    Deployment deployment;
    deployment.bundleDirectory = bundle;
    deployment.ownBankCode = "812";
    KivraChatBot::setDeployment(deployment);
    KivraChatBot &chat = KivraChatBot::shared();
    chat.delegate = quietHost;
    const HostSettings settings = customerSettings(flowApiUrl);
    // Each field read here was filled by customerSettings(), so the optionals can be dereferenced.
    // The fields that are empty there are not handed over.
    chat.flowApiUrl = *settings.flowApiUrl;
    chat.sslCertPath = *settings.sslCertPath;
    chat.loginToken = *settings.loginToken;
    chat.clearFlag = *settings.clearFlag;
    chat.isFirstUse = *settings.isFirstUse;

    m_window = std::make_unique<QWidget>();
    m_window->resize(375, 812);
    // Made before show(), so that the text belongs to the window's first frame. The window owns
    // the label.
    if (setup.showsText)
        (new QLabel(QStringLiteral("我的帳戶　臺幣活期存款 NT$ 12,345"), m_window.get()))->move(24, 120);
    m_window->show();
    m_window->activateWindow();
    // The answer is not looked at: if the window does not become active, the host goes on after
    // the default 30 seconds.
    waitUntil([&] { return m_window->isActiveWindow(); });
    if (setup.showsText)
        pumpFor(std::chrono::milliseconds(50));  // Its first frame.
}

Host::~Host()
{
    // The chat is closed while the window and the bank still exist. The members go after this body
    // in reverse order, the window first and then the bank, so the bank outlives the widgets.
    if (chat())
        close();
    // The shared chat outlives this host, so the delegate is taken from it here.
    KivraChatBot::shared().delegate.reset();
}

void Host::saveHistory(QList<Envelope> envelopes)
{
    platform().credentials->setValue(loginTokenKey, ownerDigest(customerToken));
    saveHistoryTo(*platform().settings, envelopes);
    // This frees the envelopes only when the caller moved its list in. After a copy the caller's
    // list still shares the data, and the trim below has less to give back.
    envelopes = {};
    // A customer's process finds its history written by an earlier one, and never held it whole: what this one
    // allocated to write it goes back to the system, or the chat would pay for it, in memory and in the time that the
    // allocator takes to sort out the pieces left behind.
    malloc_trim(0);
}

void Host::open()
{
    KivraChatBot::shared().activeSDK();
}

void Host::close()
{
    bool closed = false;
    KivraChatBot::shared().closeSDK([&](const QString &) { closed = true; });
    waitUntil([&] { return closed; });
    pumpFor(std::chrono::milliseconds(20));  // The deferred deletions.
}

ViewController *Host::chat() const
{
    // Asks for a controller that is presented and has a chat screen; one that has been dismissed
    // but not yet deleted is still a child of the window and is passed over.
    for (auto *controller : m_window->findChildren<KivraNavigationController *>()) {
        if (controller->isPresented() && controller->chatScreen())
            return controller->chatScreen();
    }
    return nullptr;
}

NavigationController *Host::navigation() const
{
    // Answers as soon as a controller is presented, even when it has no chat screen yet, where
    // chat() would still answer null.
    for (auto *controller : m_window->findChildren<KivraNavigationController *>()) {
        if (controller->isPresented())
            return controller;
    }
    return nullptr;
}

namespace {

/// This process and those below it.
QList<qint64> family()
{
    // A single pass over /proc notes the parent of each process. One that ends between the listing
    // and the reading cannot be opened and is left out.
    QHash<qint64, qint64> parents;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The program's name stands in parentheses and may itself hold spaces or parentheses, so
        // the fields are counted from the last one that closes: "123 (my (app)) S 45 ..." gives
        // "S" as field 0 and the parent 45 as field 1.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(pid, fields.at(1).toLongLong());
    }
    QList<qint64> members{getpid()};
    // The list grows while it is walked, so children of children are found too. An index is used
    // because appending may move the elements and would invalidate an iterator.
    for (qsizetype index = 0; index < members.size(); ++index) {
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            if (it.value() == members.at(index))
                members << it.key();
        }
    }
    return members;
}

double statusField(qint64 pid, const QByteArray &file, const QByteArray &key)
{
    QFile status("/proc/" + QByteArray::number(pid) + "/" + file);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // With the key "Pss:", the line "Pss:    2048 kB" gives 2048. The colon belongs to the
        // key: without it, "Pss_Anon:" would match as well. A file that cannot be opened or lacks
        // the key gives 0, so a process that has just ended adds nothing to a sum.
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

}  // namespace

double pssMegabytes()
{
    double kilobytes = 0;
    for (const qint64 pid : family())
        kilobytes += statusField(pid, "smaps_rollup", "Pss:");
    // The kernel gives these figures in kB, and 1024 of them make the megabyte used here.
    return kilobytes / 1024;
}

double privateMegabytes(const QByteArray &kind)
{
    double kilobytes = 0;
    for (const qint64 pid : family())
        kilobytes += statusField(pid, "smaps_rollup", kind);
    return kilobytes / 1024;
}

double ownPrivateMegabytes()
{
    return statusField(QCoreApplication::applicationPid(), "smaps_rollup", "Private_Dirty:") / 1024;
}

double heapInUseMegabytes()
{
    // mallinfo2() counts in size_t, where the older mallinfo() has int fields that wrap around at
    // large heaps.
    return double(mallinfo2().uordblks) / (1024 * 1024);
}

double uniqueMegabytes()
{
    double kilobytes = 0;
    for (const qint64 pid : family())
        kilobytes +=
            statusField(pid, "smaps_rollup", "Private_Clean:") + statusField(pid, "smaps_rollup", "Private_Dirty:");
    return kilobytes / 1024;
}

double cpuSeconds()
{
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (const qint64 pid : family()) {
        QFile stat("/proc/" + QByteArray::number(pid) + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The state is field 0 here but the third in the kernel's numbering, so utime, the 14th,
        // is at 11 and stime at 12. With 100 ticks a second, 250 and 50 ticks make 3 seconds.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            total += (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;  // utime and stime
    }
    // A descendant that has ended is no longer in family(), and its time leaves the sum, so a
    // later reading can be lower than an earlier one.
    return total;
}

int threadCount()
{
    return static_cast<int>(statusField(getpid(), "status", "Threads:"));
}

int descriptorCount()
{
    return static_cast<int>(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

QStringList threadNames()
{
    QStringList names;
    for (const QString &task : QDir("/proc/self/task").entryList(QDir::NoDotAndDotDot | QDir::Dirs)) {
        QFile comm("/proc/self/task/" + task + "/comm");
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll().trimmed());
    }
    // The order of the tasks says nothing, so the names are sorted to let two readings be compared
    // entry by entry.
    names.sort();
    return names;
}

QStringList descriptorTargets()
{
    QStringList targets;
    // Only what follows the last slash is kept, so /dev/null appears as "null".
    for (const QFileInfo &descriptor : QDir("/proc/self/fd").entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries))
        targets << descriptor.symLinkTarget().section('/', -1);
    targets.sort();
    return targets;
}

int processCount()
{
    return static_cast<int>(family().size());
}

}  // namespace kivra::bench
