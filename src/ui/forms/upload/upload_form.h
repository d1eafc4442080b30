#pragma once

#include "services/transfer/credit_limit_upload_datas.h"
#include "ui/forms/form_controller.h"
#include "ui/forms/upload/upload_file.h"

class QFileDialog;

namespace kivra {

class Button;
class Label;

/// The documents of a credit-limit case (`UploadMultiCredLimit`): slots that take a photo, a picture or a file each,
/// checked and made ready off the GUI thread, then uploaded together.
class UploadForm : public FormController {
    Q_OBJECT

public:
    enum class Source { camera, photo, document };
    static constexpr int minUploadFileCount = 3;

    explicit UploadForm(ViewType viewType);
    ~UploadForm() override;

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    std::optional<FormAnswer> submit() override;
    std::optional<FormAnswer> close(CloseButton button) override;

    const QList<std::optional<UploadFile>> &fileSlots() const { return m_slots; }
    bool isUploading() const { return m_isUploading; }
    bool showsHeaderError() const;
    /// The file dialog that is open, if any.
    QFileDialog *fileDialog() const;

    /// Takes a picked file into the slot that was opened, once it is made ready.
    void take(const std::optional<QByteArray> &data, const QString &fileName);
    /// Reads a file that was picked, off the GUI thread, and takes it.
    void takeFile(const QString &path);

signals:
    /// A file was taken into its slot, or refused there.
    void fileTaken();

private:
    int maxFileCount() const;
    int maxMegabytes() const;
    void openSlot(int tapped);
    void choose(Source source);
    void remove(int index);
    void stored(int index, const UploadFile &file);
    void uploaded(const std::optional<TransferCreditLimitUploadDatas::Output> &reply);
    void rebuildSlots();
    void setHeaderError(bool shown);

    QList<std::optional<UploadFile>> m_slots;
    int m_uploadFileIndex = 0;
    bool m_isUploading = false;
    QWidget *m_table = nullptr;
    QVBoxLayout *m_slotRows = nullptr;
    QWidget *m_headerError = nullptr;
    QWidget *m_chooser = nullptr;
};

/// Upload: the documents for a higher credit limit.
extern const FormFamily uploadFamily;

}  // namespace kivra
