/*
 * Owns all three pages as members but shows only those the format kind selects. Pages are set up
 * lazily on exec or on first show, and a page whose setup throws is dropped with a message. OK,
 * from the button or from a page's queued Enter, validates the current page, derives the key into
 * key and accepts; CopyKey hands the key out afterwards. done and the destructor both clear the
 * password page's fields, so no typed password outlives the dialog.
 */
#include "keys/ui/KeyDialog.h"

#include "keys/ui/DialogUnits.h"
#include "keys/ui/KeyDialogPrompts.h"
#include "keys/ui/UsbDeviceMonitor.h"
#include "orlo/Error.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

namespace keys {

namespace {

const char16_t* const ErrorCaption = u"エラー [Quillvex DX]";

// The first dropped item, when it is a local file or folder.
QString FirstDroppedPath(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return QString();
    return urls.first().toLocalFile();
}

} // namespace

KeyDialog::KeyDialog(FormatKind kind, bool confirmationRequired, KeyDialogPrompts& prompts,
                     std::string usbLibraryPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      kind(kind), confirmationRequired(confirmationRequired), prompts(prompts), file(prompts),
      usb(std::move(usbLibraryPath)) {
    setWindowTitle(QStringLiteral("暗号キー入力"));
    setFont(KeyDialogFont());
    setModal(true);
    setAcceptDrops(true);

    // The measures come from the dialog font set just above, so setFont must come first; for
    // example, 219 units wide is about 55 average character widths.
    const DialogUnits units(font());
    setFixedSize(units.X(219), units.Y(135));
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("1033"));
    tabs->setGeometry(units.Rect(7, 7, 205, 99));
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setGeometry(units.Rect(108, 114, 50, 14));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setGeometry(units.Rect(162, 114, 50, 14));

    connect(ok, &QPushButton::clicked, this, &KeyDialog::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A page's Enter and Escape are acted on once its key press is over, like a posted command.
    for (TabPage* page : {static_cast<TabPage*>(&word), static_cast<TabPage*>(&file),
                          static_cast<TabPage*>(&usb)}) {
        connect(page, &TabPage::OkRequested, this, &KeyDialog::OnOk, Qt::QueuedConnection);
        connect(page, &TabPage::CancelRequested, this, &QDialog::reject, Qt::QueuedConnection);
    }
}

KeyDialog::~KeyDialog() {
    word.ClearFields();
}

// With no usable page the dialog ends as rejected, and exec returns without ever showing a window.
int KeyDialog::exec() {
    InitDialog();
    if (pages.empty()) {
        done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void KeyDialog::setVisible(bool visible) {
    if (visible && !initialised) {
        InitDialog();
        if (pages.empty()) {
            done(Rejected);
            return;
        }
    }
    QDialog::setVisible(visible);
}

void KeyDialog::InitDialog() {
    if (initialised)
        return;
    initialised = true;

    // Unrecognised kinds leave pages empty, which exec and setVisible turn into a rejection.
    pages.clear();
    switch (kind) {
    case FormatKind::DX:
        pages = {&word, &file, &usb};
        break;
    case FormatKind::V1:
    case FormatKind::A:
        pages = {&word};
        break;
    default:
        break;
    }
    // Tabs are inserted before Create, so each page already has its parent and place when its
    // controls are built and InitPage runs.
    for (size_t i = 0; i < pages.size(); ++i)
        tabs->insertTab(static_cast<int>(i), pages[i], pages[i]->GetTitle());

    // i advances only on success: erasing a failed page shifts the next one into index i, which
    // keeps pages[i] and tab i in step.
    for (size_t i = 0; i < pages.size();) {
        TabPage* page = pages[i];
        try {
            page->Create();
            page->InitPage(kind, confirmationRequired);
            ++i;
        } catch (const orlo::Error& error) {
            // Typically the USB page without its library: the other pages still serve.
            ShowError(parentWidget(), QString::fromStdString(error.message));
            pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(i));
            tabs->removeTab(static_cast<int>(i));
        }
    }
    if (pages.empty())
        return;

    connect(tabs, &QTabWidget::currentChanged, this, &KeyDialog::OnTabSelected);
    tabs->setCurrentIndex(0);
    OnTabSelected(0);
    // The monitor is created only when the USB page was built, so a device change never refreshes
    // a page that has no controls.
    if (usb.HasWindow()) {
        deviceMonitor = std::make_unique<UsbDeviceMonitor>();
        connect(deviceMonitor.get(), &UsbDeviceMonitor::DevicesChanged, this,
                &KeyDialog::OnDeviceChange);
    }
}

void KeyDialog::OnTabSelected(int index) {
    if (index >= 0 && static_cast<size_t>(index) < pages.size())
        pages[static_cast<size_t>(index)]->SetFirstFocus();
}

TabPage* KeyDialog::CurrentPage() const {
    const int index = tabs->currentIndex();
    if (index < 0 || static_cast<size_t>(index) >= pages.size())
        return nullptr;
    return pages[static_cast<size_t>(index)];
}

void KeyDialog::OnOk() {
    TabPage* page = CurrentPage();
    // A queued OkRequested can arrive after the dialog was hidden; it is ignored then.
    if (page == nullptr || !isVisible())
        return;
    try {
        if (std::optional<QString> message = page->Validate(kind, confirmationRequired)) {
            ShowError(this, *message);
            return;
        }
        emit Validated();
        // keyReady is set only after DeriveKey returns, so a thrown error keeps the dialog open
        // and leaves CopyKey refusing.
        page->DeriveKey(kind, key);
    } catch (const orlo::Error& error) {
        ShowError(this, QString::fromStdString(error.message));
        return;
    }
    keyReady = true;
    accept();
}

void KeyDialog::ShowError(QWidget* owner, const QString& text) {
    prompts.ShowMessage(owner, text, QString::fromUtf16(ErrorCaption), QMessageBox::Warning);
}

bool KeyDialog::CopyKey(DocumentKey& out) const {
    // keyReady shows that a key was derived and result shows that the dialog ended accepted; both
    // must hold.
    if (!keyReady || result() != Accepted)
        return false;
    out = key;
    return true;
}

void KeyDialog::OnDeviceChange() {
    try {
        usb.Refresh();
    } catch (const orlo::Error&) {
        // A library that is missing or broken just now must not end the dialog; the list the
        // user sees stays valid for the records it came from.
    }
}

bool KeyDialog::event(QEvent* e) {
    // The base handler runs first, so the activation is complete before the focus moves to the
    // page's main control.
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) {
        // Whatever had the focus before, the shown page's main control gets it.
        if (TabPage* page = CurrentPage())
            page->SetFirstFocus();
    }
    return handled;
}

void KeyDialog::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void KeyDialog::dropEvent(QDropEvent* event) {
    // The key-file field takes only a file that is there; the shown tab does not change.
    const QString path = FirstDroppedPath(event->mimeData());
    // HasWindow guards kinds without the key-file page, whose field was never created.
    if (!path.isEmpty() && file.HasWindow()) {
        const QFileInfo info(path);
        if (info.exists() && !info.isDir())
            file.SetPath(path);
    }
    event->acceptProposedAction();
}

void KeyDialog::done(int result) {
    QDialog::done(result);
    // This runs for every ending, OK included; the key was already derived in OnOk, so the typed
    // password is no longer needed.
    word.ClearFields();
}

} // namespace keys
