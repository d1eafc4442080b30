/*
 * Runs the upload form: a list of slots, where an empty optional is a free slot and a filled one
 * holds a prepared or refused file. A tap on a free slot opens a chooser, the chosen source leads
 * to take(), a background step prepares the bytes, and stored() puts the result into its slot.
 * rebuildSlots() redraws the rows from m_slots, so code that changes the slots or m_isUploading
 * calls it afterwards. submit() starts the request and returns no answer; the answer goes out
 * through answerReady once uploaded() sees a stored reply.
 */
#include "ui/forms/upload/upload_form.h"

#include "base/background.h"
#include "content/line_breaks.h"
#include "conversation/form_services.h"
#include "ui/forms/choice_lists/choice_row.h"
#include "ui/forms/upload/camera_dialog.h"
#include "ui/kit/button.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/screen.h"

#include <QBoxLayout>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;

namespace {
constexpr int defaultMegabytes = 3;

/// The bank's instructions, with its line-break tags as line breaks.
QString instructions(const std::optional<QString> &message)
{
    return message ? withLineFeeds(*message) : QString();
}

QString fileFilter(bool picturesOnly)
{
    return picturesOnly ? "圖片 (*.png *.jpg *.jpeg *.heic *.PNG *.JPG *.JPEG *.HEIC)"
                        : "文件 (*.png *.jpg *.jpeg *.heic *.pdf *.PNG *.JPG *.JPEG *.HEIC *.PDF);;所有檔案 (*)";
}
}  // namespace

UploadForm::UploadForm(ViewType viewType) : FormController(std::move(viewType))
{
    for (int slot = 0; slot < minUploadFileCount; ++slot)
        m_slots.append(std::nullopt);
}

UploadForm::~UploadForm() = default;

int UploadForm::maxFileCount() const
{
    // The content can raise the number of slots but not lower it: 5 gives 5, while 2 or no value
    // gives 3.
    return qMax(int(content().fileListSize.value_or(0)), minUploadFileCount);
}

int UploadForm::maxMegabytes() const
{
    return int(content().fileMaxSize.value_or(defaultMegabytes));
}

FormChrome UploadForm::chrome() const
{
    FormChrome chrome;
    chrome.title = "上傳文件";
    chrome.leftTitle = "取消上傳";
    chrome.submitTitle = "上傳檔案";
    // A refused file counts as filled here, so the button stays enabled and submit() is what turns
    // the refusal into the header error.
    const bool anyFilled =
        std::any_of(m_slots.begin(), m_slots.end(), [](const auto &slot) { return slot.has_value(); });
    chrome.submitEnabled = anyFilled && !m_isUploading;
    return chrome;
}

bool UploadForm::showsHeaderError() const
{
    // isHidden() tells whether the box itself was hidden, so the result holds even while the form
    // is not on screen, where isVisible() would be false.
    return m_headerError && !m_headerError->isHidden();
}

QFileDialog *UploadForm::fileDialog() const
{
    if (!m_table)
        return nullptr;
    // A closed dialog deletes itself a little later and can still be among the children, hence the
    // test for visibility.
    for (QFileDialog *dialog : m_table->window()->findChildren<QFileDialog *>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

void UploadForm::buildRows(QVBoxLayout *rows, QWidget *table)
{
    m_table = table;
    auto *header = new QWidget;
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(24, 16, 24, 8);
    headerLayout->setSpacing(8);
    auto *error = new Box(palette::rgb(0xFDF1EB, 0.8), 6);
    auto *errorLayout = new QHBoxLayout(error);
    errorLayout->setContentsMargins(12, 8, 12, 8);
    errorLayout->addWidget(paragraph("有檔案未能上傳，請確認後再試一次", fonts::body2M(), palette::Text::error));
    // Hidden until setHeaderError(true), which submit() and uploaded() call.
    error->hide();
    m_headerError = error;
    headerLayout->addWidget(error);
    headerLayout->addWidget(paragraph(instructions(content().contentMsg), fonts::bodyL()));
    rows->addWidget(header);

    // Kept apart from the header so that rebuildSlots() can replace the slot rows and leave the
    // header, with its error box, in place.
    m_slotRows = new QVBoxLayout;
    m_slotRows->setContentsMargins(24, 8, 24, 8);
    m_slotRows->setSpacing(12);
    rows->addLayout(m_slotRows);
    rebuildSlots();
}

void UploadForm::rebuildSlots()
{
    clearRows(m_slotRows);
    // The chooser is a row of the layout just emptied, so its pointer is dropped too; otherwise
    // choose() or openSlot() would go on to use it.
    m_chooser = nullptr;
    for (int index = 0; index < m_slots.size(); ++index) {
        const std::optional<UploadFile> &slot = m_slots[index];
        const bool hasError = slot && slot->errorMsg;
        auto *row = new Box(palette::white, 6);
        row->setBorder(hasError ? palette::Contents::red : palette::Contents::disable, 1.5);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 12, 8, 12);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(slot ? new Label(slot->fileName, fonts::bodyR())
                              : new Label("請選擇檔案", fonts::bodyL(), palette::Text::gray1));
        if (hasError)
            texts->addWidget(paragraph(*slot->errorMsg, fonts::body2R(), palette::Text::error));
        layout->addLayout(texts, 1);
        // While the upload runs, a filled slot has a label in place of its delete button and a
        // free slot has its button disabled, so the slots cannot change under the request.
        if (slot && m_isUploading) {
            layout->addWidget(new Label("上傳中…", fonts::body2R(), palette::Text::gray1));
        } else {
            Button *action = Button::withImage(slot ? "common_delete" : "common_attach",
                                               slot ? "刪除 " + slot->fileName : "選擇檔案");
            action->setFixedSize(40, 40);
            action->setFocusPolicy(Qt::StrongFocus);
            action->setEnabled(!m_isUploading);
            // `index` and `filled` are fixed when the row is built. They stay true because a
            // change to the slots rebuilds the rows with new handlers.
            action->addTouchUpInside([this, index, filled = slot.has_value()] {
                if (filled)
                    remove(index);
                else
                    openSlot(index);
            });
            layout->addWidget(action);
        }
        m_slotRows->addWidget(row);
    }
    emit chromeChanged();
}

void UploadForm::openSlot(int tapped)
{
    const auto free = std::find(m_slots.begin(), m_slots.end(), std::nullopt);
    if (free == m_slots.end())
        return;
    // The file goes to the first free slot, whichever free slot was tapped.
    m_uploadFileIndex = int(free - m_slots.begin());
    // Keeps a single chooser open: a tap on another free slot replaces the one before.
    if (m_chooser) {
        m_chooser->hide();
        m_chooser->deleteLater();
        m_chooser = nullptr;
    }
    auto *chooser = new Box(palette::Contents::window, 6);
    auto *layout = new QHBoxLayout(chooser);
    layout->setContentsMargins(8, 8, 8, 8);
    const QList<std::pair<QString, Source>> sources{
        {"相簿", Source::photo}, {"拍照", Source::camera}, {"檔案", Source::document}};
    for (const auto &[title, source] : sources) {
        Button *item = Button::oval(title);
        item->setFocusPolicy(Qt::StrongFocus);
        item->addTouchUpInside([this, source] { choose(source); });
        layout->addWidget(item);
    }
    m_slotRows->insertWidget(tapped + 1, chooser);
    m_chooser = chooser;
    layout->itemAt(0)->widget()->setFocus(Qt::TabFocusReason);
}

void UploadForm::choose(Source source)
{
    // Reached from a button inside the chooser, whose click is still being handled, so the box is
    // hidden at once and left to deleteLater() instead of being deleted here.
    if (m_chooser) {
        m_chooser->hide();
        m_chooser->deleteLater();
        m_chooser = nullptr;
    }
    if (source == Source::camera) {
        // The photo is named when it arrives, not when the camera opens, and then takes the same
        // path as a picked file.
        CameraDialog::open(m_table->window(), [this](const QByteArray &jpeg) { take(jpeg, cameraFileName()); });
        return;
    }
    auto *dialog = new QFileDialog(m_table->window(), source == Source::photo ? "選擇照片" : "選擇檔案");
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The document filter also offers all files, so a file of another kind can be picked;
    // prepareUpload() refuses it by its extension.
    dialog->setNameFilter(fileFilter(source == Source::photo));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, &UploadForm::takeFile);
    dialog->open();
}

void UploadForm::takeFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // A file that vanishes or cannot be read is refused like one of the wrong kind.
    runInBackground(
        this,
        [path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
        },
        [this, name](const std::optional<QByteArray> &data) { take(data, name); });
}

void UploadForm::take(const std::optional<QByteArray> &data, const QString &fileName)
{
    // Copied now, so that opening another slot while this file is being prepared does not send the
    // result there.
    const int index = m_uploadFileIndex;
    runInBackground(
        this,
        [data, fileName, megabytes = maxMegabytes(), width = screen::width()] {
            return prepareUpload(data, fileName, megabytes, width);
        },
        [this, index](const UploadFile &file) { stored(index, file); });
}

void UploadForm::stored(int index, const UploadFile &file)
{
    // The result arrives late: by then an upload may have begun, the list may have become shorter
    // or the slot may have been filled. In those cases it is dropped, without a fileTaken signal.
    if (m_isUploading || index >= m_slots.size() || m_slots[index])
        return;
    m_slots[index] = file;
    // Grows by one free slot when the last one is filled, up to the maximum. With a maximum of 5,
    // the third file adds a fourth slot, the fourth adds a fifth, and the fifth adds none.
    if (!m_slots.contains(std::nullopt) && m_slots.size() < maxFileCount())
        m_slots.append(std::nullopt);
    rebuildSlots();
    emit fileTaken();
}

void UploadForm::remove(int index)
{
    // Later files move up by one. A free slot is then added if none is left or if fewer than three
    // slots remain: three full slots become two files and a free slot, while four slots with three
    // files become two files and a free slot without an addition.
    m_slots.removeAt(index);
    if (!m_slots.contains(std::nullopt) || m_slots.size() < minUploadFileCount)
        m_slots.append(std::nullopt);
    // The header error goes once no refused file is left; while another one remains, it stays as
    // it is.
    const bool anyRefused =
        std::any_of(m_slots.begin(), m_slots.end(), [](const auto &slot) { return slot && slot->errorMsg; });
    if (!anyRefused)
        setHeaderError(false);
    rebuildSlots();
}

void UploadForm::setHeaderError(bool shown)
{
    if (m_headerError)
        m_headerError->setVisible(shown);
}

std::optional<FormAnswer> UploadForm::submit()
{
    setHeaderError(false);
    TransferCreditLimitUploadDatas::Input input;
    input.caseNo = orEmpty(content().caseNo);
    // One refused file stops the whole upload before a request is made. Free slots are skipped,
    // and the rest go out in slot order.
    for (const std::optional<UploadFile> &slot : m_slots) {
        if (slot && slot->errorMsg) {
            setHeaderError(true);
            return std::nullopt;
        }
        if (slot && slot->data)
            input.files.append({*slot->data, slot->fileName});
    }
    if (!services() || m_isUploading)
        return std::nullopt;
    // Set before the rebuild, which reads it to draw the rows and signals the chrome to disable
    // the submit button.
    m_isUploading = true;
    rebuildSlots();
    services()->requestCreditLimitUploadDatas(input, this, [this](const auto &reply) { uploaded(reply); });
    return std::nullopt;
}

void UploadForm::uploaded(const std::optional<TransferCreditLimitUploadDatas::Output> &reply)
{
    if (reply && reply->isStored()) {
        const DorvelContent &c = content();
        emit answerReady(FormAnswer::send(c.textMessage, SendMsgParamType::uploadMultiCredLimit(P::UploadMultiCredLimit{
                                                             orEmpty(c.intent), orEmpty(c.secondBotIntent),
                                                             reply->extend->fileSize, reply->extend->pathD})));
        // m_isUploading stays true after success, so the form cannot be submitted again and late
        // files are still turned away.
        return;
    }
    // No reply, or one that was not stored: the files remain in their slots and the customer can
    // submit them again.
    m_isUploading = false;
    rebuildSlots();
    setHeaderError(true);
}

// Sends the same kind of answer as a finished upload, but with the closing text and intents and
// without file sizes or paths.
std::optional<FormAnswer> UploadForm::close(CloseButton)
{
    const DorvelContent &c = content();
    return FormAnswer::send(c.closeTextMessage,
                            SendMsgParamType::uploadMultiCredLimit(P::UploadMultiCredLimit{
                                orEmpty(c.closeIntent), orEmpty(c.closeSecondBotIntent), std::nullopt, std::nullopt}));
}

const FormFamily uploadFamily{{FormKind::UploadMultiCredLimit}, makeForm<UploadForm>};

}  // namespace kivra
