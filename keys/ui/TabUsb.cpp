/*
 * The USB page fills a one-column list from the device library when it is initialised and on every
 * Refresh, storing each row's record index under RecordIndexRole. records holds the vector those
 * indexes point into and is replaced together with the rows. DeriveKey digests the DeviceId of the
 * selected record.
 */
#include "keys/ui/TabUsb.h"

#include "keys/KeyDerivation.h"
#include "keys/KeyValidation.h"
#include "keys/ui/DialogUnits.h"
#include "orlo/Error.h"
#include "settings/ExecutablePath.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <utility>

namespace keys {

namespace {

constexpr int NameColumnWidth = 300;
constexpr int RecordIndexRole = Qt::UserRole;

} // namespace

TabUsb::TabUsb(std::string libraryPath) : libraryPath(std::move(libraryPath)) {}

TabUsb::~TabUsb() = default;

QString TabUsb::GetTitle() const {
    return QStringLiteral("USB");
}

void TabUsb::BuildControls(const DialogUnits& units) {
    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("1053"));
    list->setGeometry(units.Rect(7, 7, 185, 68));
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(false);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(false);
    // Columns and header are set up in InitPage, after the page has been placed on its tab.
    list->setColumnCount(0);
    // The selection stays visible while the focus is elsewhere.
    QPalette palette = list->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                     palette.brush(QPalette::Active, QPalette::Highlight));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     palette.brush(QPalette::Active, QPalette::HighlightedText));
    list->setPalette(palette);
}

void TabUsb::InitPage(FormatKind, bool) {
    list->setColumnCount(1);
    list->setHeaderLabels({QStringLiteral("名前")});
    list->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->setColumnWidth(0, NameColumnWidth);
    // A library failure here propagates as orlo::Error, which makes the dialog drop this page.
    Refresh();
}

void TabUsb::SetFirstFocus() {
    // The list gets the focus only when the user moves it there.
}

std::optional<QString> TabUsb::Validate(FormatKind, bool) {
    std::optional<std::string> message = ValidateUsbSelection(!list->selectedItems().isEmpty());
    if (!message)
        return std::nullopt;
    return QString::fromStdString(*message);
}

void TabUsb::DeriveKey(FormatKind, DocumentKey& buffer) {
    const QTreeWidgetItem* row = list->selectedItems().value(0);
    // Validate normally rules this out; the throw leaves the buffer untouched if the selection
    // vanished in between, for example after a refresh cleared the list.
    if (row == nullptr)
        throw orlo::Error(MessageNoUsbDevice);
    const int index = row->data(0, RecordIndexRole).toInt();
    buffer = DigestUsbDevice(records.at(static_cast<size_t>(index)).DeviceId);
}

void TabUsb::Refresh() {
    // Device changes also call this; before Create there is no list to fill.
    if (!HasWindow())
        return;
    // Enumerating before clearing means a throw leaves the shown rows and the records as they
    // were.
    std::vector<UsbDeviceRecord> fresh = EnumerateUsbDevices(LibraryPath());
    list->clear();
    for (const UsbListRow& row : UsbListRows(fresh)) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, QString::fromStdU16String(row.text));
        item->setData(0, RecordIndexRole, row.recordIndex);
    }
    // Replacing records only after the rows were built keeps every row's index valid for the
    // records now held.
    records = std::move(fresh);
}

std::string TabUsb::LibraryPath() const {
    // An empty path means the library beside the running executable, resolved again on each call.
    return libraryPath.empty() ? UsbDeviceLibraryPath(ExecutablePath()) : libraryPath;
}

} // namespace keys
