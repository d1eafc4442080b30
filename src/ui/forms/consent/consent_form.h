#pragma once

#include "ui/forms/form_controller.h"

namespace kivra {

class Button;
class ImageView;

/// The notice forms: a notice to acknowledge with a check box (`Notice`), several notices that open and close
/// (`MultipleNoticeboard`), a notice board closed with one button (`NoticeBoard`), one that must be read to its end
/// first (`NoticeWithoutCheckbox`), and an annotation shown in full (`ExAnnotation`).
class ConsentForm : public FormController {
    Q_OBJECT

public:
    explicit ConsentForm(ViewType viewType);

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    QWidget *buildBottomRow() override;
    void tableReady(ContentScrollView *table) override;
    std::optional<FormAnswer> submit() override;
    std::optional<FormAnswer> close(CloseButton button) override;

    bool isChecked() const { return m_isChecked; }
    bool hasReadToTheEnd() const { return m_hasReadToTheEnd; }
    /// Whether a notice of a board is open, by its key.
    bool isOpen(const QString &key) const { return m_opening.value(key); }

private:
    bool isAcknowledged() const;  ///< Notice and MultipleNoticeboard.
    bool isUnread() const { return content().isRead != true; }
    bool showsButton() const { return content().isShowBtn != false; }
    void toggleCheck();
    void noteScroll();

    bool m_isChecked = false;  ///< Set once: a new layout never unticks the box.
    bool m_hasReadToTheEnd = false;
    bool m_isEmpty = false;  ///< The notice came without text: nothing can be read, so nothing counts as read.
    QHash<QString, bool> m_opening;
    ContentScrollView *m_table = nullptr;
    Button *m_checkBox = nullptr;
};

/// Consent: a notice, a board of notices, a note's page.
extern const FormFamily consentFamily;

}  // namespace kivra
