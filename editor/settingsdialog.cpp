/*
 * Builds the settings dialog's six tabs, fills them from the stored settings and writes them back
 * on OK. The form travels as a SettingsForm: showForm pushes one into the widgets, form() reads
 * one out, and accept passes it to checkSettingsForm and acceptSettingsForm before it saves the
 * adjustment sigmas. The block and tree-name lists are edited in the copies blocks_ and
 * treeNames_, which the tables mirror through showBlocks and showTreeNames. Only Save as writes a
 * list at once; Cancel rereads both files to drop the edits.
 */
#include "editor/settingsdialog.h"

#include "core/adjustmentsettings.h"
#include "core/catalogue.h"
#include "core/host.h"
#include "core/programlog.h"
#include "core/settingstexts.h"
#include "editor/adjustmentsigmasfields.h"
#include "editor/directorydialog.h"
#include "editor/listeditdialogs.h"
#include "editor/tls_lijnvergroting.h"
#include "reduction/examplejob.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <system_error>

namespace meridan::editor {
namespace {

constexpr int kMsgAdjustmentTab = 6776; // "Adjustment"

QString qt(const std::string& text) { return QString::fromStdString(text); }
std::string text(const QLineEdit* field) { return field->text().toStdString(); }

// Column indices of the block table; kBlockColumns is their count, and kNote is the last,
// stretched column.
enum BlockColumn { kNr, kOmschrijving, kAtt1, kAtt2, kLaag, kInProfiel, kNote, kBlockColumns };

// Items stay selectable and enabled but not editable, so the tables change only through the row
// dialogs and the check box.
QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Strips surrounding whitespace through QString, so tree names are compared without the spaces
// typed around them.
std::string trimmed(const std::string& name) { return QString::fromStdString(name).trimmed().toStdString(); }

} // namespace

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(qt(msgText(133)));
    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildGeneralTab(), qt(msgText(2210)));
    tabs_->addTab(buildMarginsTab(), qt(msgText(2211)));
    tabs_->addTab(buildDefaultsTab(), qt(msgText(2212)));
    tabs_->addTab(buildBlocksTab(), qt(msgText(2213)));
    tabs_->addTab(buildTreeNamesTab(), qt(msgText(2214)));
    adjustmentSigmas_ = new AdjustmentSigmasFields;
    // The sigma tab is the AdjustmentSigmasFields widget itself, which lets accept switch to it
    // with setCurrentWidget.
    tabs_->addTab(adjustmentSigmas_, qt(msgText(kMsgAdjustmentTab)));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    resize(760, 560);

    // The stored settings are read once here before the first fill; later openings refresh the
    // fields through start instead.
    loadSettings();
    showForm(settingsForm());
    adjustmentSigmas_->showSigmas(loadAdjustmentSigmas());
}

QWidget* SettingsDialog::buildGeneralTab()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    projectDirectory_ = new QLineEdit(page);
    auto* browse = new QPushButton(QStringLiteral("..."), page);
    connect(browse, &QPushButton::clicked, this, &SettingsDialog::chooseProjectDirectory);
    auto* directoryRow = new QHBoxLayout;
    directoryRow->addWidget(projectDirectory_, 1);
    directoryRow->addWidget(browse);
    form->addRow(qt(msgText(2215)), directoryRow);

    backup_ = new QCheckBox(qt(msgText(2216)), page);
    alfanumeriek_ = new QCheckBox(qt(msgText(2217)), page);
    shapefiles_ = new QCheckBox(qt(msgText(2218)), page);
    movefiles_ = new QCheckBox(qt(msgText(2219)), page);
    decimillimeters_ = new QCheckBox(qt(msgText(2220)), page);
    for (QCheckBox* box : {backup_, alfanumeriek_, shapefiles_, movefiles_, decimillimeters_})
        form->addRow(box);

    conversionList_ = new QLineEdit(page);
    auto* chooseList = new QPushButton(QStringLiteral("..."), page);
    connect(chooseList, &QPushButton::clicked, this, &SettingsDialog::chooseConversionList);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(conversionList_, 1);
    listRow->addWidget(chooseList);
    form->addRow(qt(msgText(2221)), listRow);
    return page;
}

QWidget* SettingsDialog::buildMarginsTab()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Margins are numbered from 1 on screen but stored 0-based. Row n - 1 holds the number, the
    // label, the field and the unit in columns 0–3. Margin kPercentMargin gets "%" as its unit and
    // all others get "m".
    for (int n = 1; n <= kMarginCount; ++n) {
        auto* field = new QLineEdit(page);
        field->setMaximumWidth(120);
        margins_[static_cast<std::size_t>(n - 1)] = field;
        grid->addWidget(new QLabel(QString::number(n), page), n - 1, 0);
        grid->addWidget(new QLabel(qt(msgText(kMarginLabels[static_cast<std::size_t>(n - 1)])), page), n - 1, 1);
        grid->addWidget(field, n - 1, 2);
        grid->addWidget(new QLabel(n == kPercentMargin ? QStringLiteral("%") : QStringLiteral("m"), page), n - 1, 3);
    }
    auto* reset = new QPushButton(qt(msgText(2222)), page);
    connect(reset, &QPushButton::clicked, this, &SettingsDialog::resetMargins);
    // The reset button sits under the fields, in the row after the last margin.
    grid->addWidget(reset, kMarginCount, 2);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* SettingsDialog::buildDefaultsTab()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    omschrijving_ = new QLineEdit(page);
    ordernummer_ = new QLineEdit(page);
    namen_ = new QLineEdit(page);
    instrument_ = new QLineEdit(page);
    lijnvergroting_ = new QLineEdit(page);
    lijnvergroting_->setMaxLength(4);
    form->addRow(qt(msgText(2223)), omschrijving_);
    form->addRow(qt(msgText(2224)), ordernummer_);
    form->addRow(qt(msgText(2225)), namen_);
    form->addRow(qt(msgText(2226)), instrument_);
    // "Berekenen": the value from an approximate position in the Dutch grid.
    auto* lineEnlargement = new QHBoxLayout;
    lineEnlargement->addWidget(lijnvergroting_);
    auto* calculate = new QPushButton(QStringLiteral("Berekenen"), page);
    calculate->setObjectName(QStringLiteral("cmdLijnvergrotingBerekenen"));
    // One calculator is created with the field and this dialog and is run on each click, so the
    // same instance is reused every time.
    auto* calculator = new TLS_Lijnvergroting(lijnvergroting_, this);
    connect(calculate, &QPushButton::clicked, calculator, [calculator] { calculator->exec(); });
    lineEnlargement->addWidget(calculate);
    form->addRow(qt(msgText(2227)), lineEnlargement);
    return page;
}

QWidget* SettingsDialog::buildBlocksTab()
{
    auto* page = new QWidget;
    blockFile_ = new QLabel(page);
    // One row per block, where row r stands for block kFirstBlock + r.
    blockTable_ = new QTableWidget(BlockList::kCount, kBlockColumns, page);
    blockTable_->setHorizontalHeaderLabels({QStringLiteral("nr"), QStringLiteral("Omschrijving"), QStringLiteral("Att 1"),
                                            QStringLiteral("Att 2"), QStringLiteral("Laag"), QStringLiteral("In profiel"),
                                            QString()});
    blockTable_->verticalHeader()->hide();
    blockTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    blockTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    blockTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    blockTable_->horizontalHeader()->setStretchLastSection(true);
    // The event filter lets Enter on a row open that row's editor, just like a double click.
    blockTable_->installEventFilter(this);
    connect(blockTable_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { editBlockRow(row); });
    // Ticking the In profiel box writes straight into blocks_, with row r mapped to block
    // kFirstBlock + r. showBlocks blocks signals while it fills the table, so loading does not
    // come through here.
    connect(blockTable_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == kInProfiel && item->row() >= 0 && item->row() < BlockList::kCount)
            blocks_.entry(BlockList::kFirstBlock + item->row()).inProfiel = item->checkState() == Qt::Checked;
    });

    auto* open = new QPushButton(qt(msgText(138)), page);
    blockSaveAs_ = new QPushButton(qt(msgText(45)), page);
    connect(open, &QPushButton::clicked, this, &SettingsDialog::openBlockFile);
    connect(blockSaveAs_, &QPushButton::clicked, this, &SettingsDialog::saveBlockFileAs);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(blockFile_, 1);
    fileRow->addWidget(open);
    fileRow->addWidget(blockSaveAs_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fileRow);
    layout->addWidget(blockTable_, 1);
    return page;
}

QWidget* SettingsDialog::buildTreeNamesTab()
{
    auto* page = new QWidget;
    treeFile_ = new QLabel(page);
    // Rows hold codes 1 to kLastCode; showTreeNames puts code c in row c - 1.
    treeTable_ = new QTableWidget(TreeNameList::kLastCode, 2, page);
    treeTable_->setHorizontalHeaderLabels({qt(msgText(152)), qt(catalogueTextOr(153, "tree name"))});
    treeTable_->verticalHeader()->hide();
    treeTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    treeTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    treeTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeTable_->horizontalHeader()->setStretchLastSection(true);
    treeTable_->installEventFilter(this);
    connect(treeTable_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { editTreeNameRow(row); });

    auto* open = new QPushButton(qt(msgText(138)), page);
    treeSaveAs_ = new QPushButton(qt(msgText(45)), page);
    connect(open, &QPushButton::clicked, this, &SettingsDialog::openTreeNameFile);
    connect(treeSaveAs_, &QPushButton::clicked, this, &SettingsDialog::saveTreeNameFileAs);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(treeFile_, 1);
    fileRow->addWidget(open);
    fileRow->addWidget(treeSaveAs_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fileRow);
    layout->addWidget(treeTable_, 1);
    return page;
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return or Enter on a table with a current row is consumed; every other event goes on to
    // QDialog.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == blockTable_ && blockTable_->currentRow() >= 0) {
                editBlockRow(blockTable_->currentRow());
                return true;
            }
            if (watched == treeTable_ && treeTable_->currentRow() >= 0) {
                editTreeNameRow(treeTable_->currentRow());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::showBlocks(const BlockList& blocks)
{
    blocks_ = blocks;
    // The blocker keeps itemChanged silent while the check items are created, so filling the table
    // does not write back into blocks_.
    const QSignalBlocker quiet(blockTable_);
    const QBrush grey(Qt::gray);
    for (int row = 0; row < BlockList::kCount; ++row) {
        const BlockEntry& e = blocks_.entries()[static_cast<std::size_t>(row)];
        const std::array<std::string, 5> cells{std::to_string(e.nummer), e.omschrijving, e.attribuut1, e.attribuut2, e.laag};
        for (int column = 0; column < 5; ++column)
            blockTable_->setItem(row, column, readOnlyItem(qt(cells[static_cast<std::size_t>(column)])));
        // The check column has no text; its check state carries inProfiel.
        auto* mark = readOnlyItem(QString());
        mark->setCheckState(e.inProfiel ? Qt::Checked : Qt::Unchecked);
        blockTable_->setItem(row, kInProfiel, mark);
        blockTable_->setItem(row, kNote, readOnlyItem(qt(e.opmerking)));
        // Reserved blocks get a grey row and a check box that cannot be toggled; editBlockRow also
        // refuses them with message 926.
        const bool reserved = BlockList::isReserved(e.nummer);
        if (!reserved)
            mark->setFlags(mark->flags() | Qt::ItemIsUserCheckable);
        for (int column = 0; column < kBlockColumns; ++column)
            if (reserved)
                blockTable_->item(row, column)->setForeground(grey);
    }
}

void SettingsDialog::showTreeNames(const TreeNameList& names)
{
    treeNames_ = names;
    // Code c goes to row c - 1, with the code in column 0 and its name in column 1.
    for (int code = TreeNameList::kFirstCode; code <= TreeNameList::kLastCode; ++code) {
        treeTable_->setItem(code - 1, 0, readOnlyItem(QString::number(code)));
        treeTable_->setItem(code - 1, 1, readOnlyItem(qt(treeNames_.name(code))));
    }
}

// The lists and their file labels follow the state of the last read.
void SettingsDialog::showListStates()
{
    const Settings& s = settings();
    // When the block settings are not valid, message 935 stands in the label and both the table
    // and Save as are disabled. The tree list depends on treeNamesLoaded instead and always shows
    // its file name.
    blockFile_->setText(qt(s.blockSettingsValid ? s.blockSettingsFile.string() : msgText(935)));
    blockTable_->setEnabled(s.blockSettingsValid);
    blockSaveAs_->setEnabled(s.blockSettingsValid);
    treeFile_->setText(qt(s.treeNamesFile.string()));
    treeTable_->setEnabled(s.treeNamesLoaded);
    treeSaveAs_->setEnabled(s.treeNamesLoaded);
}

void SettingsDialog::showForm(const SettingsForm& form)
{
    projectDirectory_->setText(qt(form.projectDirectory));
    backup_->setChecked(form.backup);
    alfanumeriek_->setChecked(form.alfanumeriekTc);
    shapefiles_->setChecked(form.shapefiles);
    movefiles_->setChecked(form.movefiles);
    decimillimeters_->setChecked(form.decimillimeters);
    conversionList_->setText(qt(form.conversionList));
    // form.margins is indexed like margins_, 0-based from margin 1.
    for (std::size_t i = 0; i < margins_.size(); ++i)
        margins_[i]->setText(qt(form.margins[i]));
    omschrijving_->setText(qt(form.projectDefaults.projectomschrijving));
    ordernummer_->setText(qt(form.projectDefaults.ordernummer));
    namen_->setText(qt(form.projectDefaults.namen));
    instrument_->setText(qt(form.projectDefaults.instrument));
    lijnvergroting_->setText(qt(form.projectDefaults.lijnvergroting));
    showBlocks(form.blocks);
    showTreeNames(form.treeNames);
    showListStates();
}

// The lists come from the dialog's copies, not from the tables, since the tables only display
// them.
SettingsForm SettingsDialog::form() const
{
    SettingsForm f;
    f.projectDirectory = text(projectDirectory_);
    f.backup = backup_->isChecked();
    f.alfanumeriekTc = alfanumeriek_->isChecked();
    f.shapefiles = shapefiles_->isChecked();
    f.movefiles = movefiles_->isChecked();
    f.decimillimeters = decimillimeters_->isChecked();
    f.conversionList = text(conversionList_);
    for (std::size_t i = 0; i < margins_.size(); ++i)
        f.margins[i] = text(margins_[i]);
    f.projectDefaults.projectomschrijving = text(omschrijving_);
    f.projectDefaults.ordernummer = text(ordernummer_);
    f.projectDefaults.namen = text(namen_);
    f.projectDefaults.instrument = text(instrument_);
    f.projectDefaults.lijnvergroting = text(lijnvergroting_);
    f.blocks = blocks_;
    f.treeNames = treeNames_;
    return f;
}

bool SettingsDialog::start()
{
    // Set before exec so that a success from an earlier opening does not carry over into this one.
    cancel = true;
    // Refilled on every opening, so each session starts from the stored settings and not from the
    // fields of the last one.
    showForm(settingsForm());
    adjustmentSigmas_->showSigmas(loadAdjustmentSigmas());
    exec();
    return !cancel;
}

void SettingsDialog::accept()
{
    const SettingsForm typed = form();
    // checkSettingsForm names the first refused field: the project directory, a margin by its
    // number, or otherwise the line-enlargement field.
    if (const auto refusal = checkSettingsForm(typed)) {
        using Field = SettingsFormRefusal::Field;
        QLineEdit* field = refusal->field == Field::ProjectDirectory ? projectDirectory_
                           : refusal->field == Field::Margin         ? marginField(refusal->margin)
                                                                     : lijnvergroting_;
        // The cursor goes to the refused field, on its own tab, once the message is read.
        for (int tab = 0; tab < tabs_->count(); ++tab)
            if (tabs_->widget(tab)->isAncestorOf(field))
                tabs_->setCurrentIndex(tab);
        warning(msgText(refusal->message));
        field->setFocus();
        field->selectAll();
        // On a refusal the dialog stays open and nothing is saved.
        return;
    }
    // A refused standard deviation is shown on its own tab.
    for (int i = 0; i < kAdjustmentSigmaCount; ++i)
        if (!isValidAdjustmentSigma(i, text(adjustmentSigmas_->field(i))))
            tabs_->setCurrentWidget(adjustmentSigmas_);
    // The form is checked before the sigmas, so its refusals come first; an empty result keeps the
    // dialog open with nothing saved.
    const std::optional<AdjustmentSigmas> sigmas = adjustmentSigmas_->sigmas();
    if (!sigmas)
        return;
    // When this returns false, the sigmas are left unsaved and the dialog stays open.
    if (!acceptSettingsForm(typed))
        return;
    saveAdjustmentSigmas(*sigmas);
    cancel = false;
    QDialog::accept();
}

void SettingsDialog::reject()
{
    // The lists go back to their files; nothing is saved.
    readBlockSettings();
    readTreeNames();
    showBlocks(settings().blocks);
    showTreeNames(settings().treeNames);
    showListStates();
    cancel = true;
    QDialog::reject();
}

void SettingsDialog::resetMargins()
{
    // One reset text per margin, in the same order as margins_.
    const auto texts = marginResetTexts();
    for (std::size_t i = 0; i < margins_.size(); ++i)
        margins_[i]->setText(qt(texts[i]));
}

void SettingsDialog::editBlockRow(int row)
{
    // Out-of-range rows are ignored, and so is a disabled table, which means the block settings
    // are not valid.
    if (row < 0 || row >= BlockList::kCount || !blockTable_->isEnabled())
        return;
    // Row r edits block kFirstBlock + r.
    const int block = BlockList::kFirstBlock + row;
    if (BlockList::isReserved(block)) {
        warning(msgText(926));
        return;
    }
    const auto edited = editBlockEntry(blocks_.entry(block), this);
    if (!edited)
        return;
    // The edit goes into a copy that showBlocks makes the new blocks_ while it rebuilds the table.
    // The row is then selected again so the cursor stays on the edited block.
    BlockList blocks = blocks_;
    blocks.entry(block) = *edited;
    showBlocks(blocks);
    blockTable_->selectRow(row);
}

void SettingsDialog::editTreeNameRow(int row)
{
    // Row r holds tree code r + 1.
    const int code = row + 1;
    if (!TreeNameList::isCode(code) || !treeTable_->isEnabled())
        return;
    std::string name = treeNames_.name(code);
    // Reopens the edit dialog with the typed name until the name is empty or codeOf finds no
    // clash, warning with message 929 at each clash. Cancelling in any round changes nothing.
    while (true) {
        TreeNameEditDialog dialog(code, name, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // An empty name is accepted without any clash check.
        name = trimmed(dialog.name());
        if (!name.empty() && treeNames_.codeOf(name, code)) {
            warning(msgText(929));
            continue;
        }
        break;
    }
    TreeNameList names = treeNames_;
    names.setName(code, name);
    showTreeNames(names);
    treeTable_->selectRow(row);
}

void SettingsDialog::openBlockFile()
{
    const auto choice = host().chooseOpenFile(
        FileDialogRequest{msgText(893), msgText(1532), settings().blockSettingsFile.parent_path(), 1});
    if (!choice)
        return;
    // The chosen path becomes the settings' block file before it is read. The table then shows
    // what was read, and the dialog's pending block edits are replaced.
    settings().blockSettingsFile = choice->path;
    readBlockSettings();
    showBlocks(settings().blocks);
    showListStates();
}

void SettingsDialog::saveBlockFileAs()
{
    // Save as offers the current block file itself as the proposed name.
    const auto choice = host().chooseSaveFile(FileDialogRequest{msgText(895), msgText(1532), settings().blockSettingsFile, 1});
    if (!choice)
        return;
    settings().blockSettingsFile = choice->path;
    // Save as commits the dialog's edited list to the settings and writes it at once, without
    // waiting for OK.
    settings().blocks = blocks_;
    writeBlockSettings();
    showListStates();
}

void SettingsDialog::openTreeNameFile()
{
    const auto choice = host().chooseOpenFile(
        FileDialogRequest{msgText(894), msgText(1531), settings().treeNamesFile.parent_path(), 1});
    if (!choice)
        return;
    // As with the block file, the new path is set before reading and the pending edits are
    // replaced.
    settings().treeNamesFile = choice->path;
    readTreeNames();
    showTreeNames(settings().treeNames);
    showListStates();
}

void SettingsDialog::saveTreeNameFileAs()
{
    const auto choice = host().chooseSaveFile(FileDialogRequest{msgText(896), msgText(1531), settings().treeNamesFile, 1});
    if (!choice)
        return;
    settings().treeNamesFile = choice->path;
    // As with the block file, the edited list is committed and written at once.
    settings().treeNames = treeNames_;
    writeTreeNames();
    showListStates();
}

void SettingsDialog::chooseConversionList()
{
    const auto choice = host().chooseOpenFile(
        FileDialogRequest{"Selecteren conversielijst", "*.txt|*.txt", std::filesystem::path(text(conversionList_)), 1});
    if (choice)
        conversionList_->setText(qt(choice->path.string()));
}

void SettingsDialog::chooseProjectDirectory()
{
    // The folder dialog starts at the typed folder; an empty result leaves the field unchanged.
    if (const auto folder = chooseDirectory(std::filesystem::path(text(projectDirectory_)), this))
        projectDirectory_->setText(qt(folder->string()));
}

bool ensureProjectDirectory(SettingsDialog& dialog)
{
    prepareDefaultProjectDirectory();
    std::error_code ec;
    // The error_code overload keeps a failing check from throwing and counts it as no directory.
    // Each round warns, logs and reopens the dialog, until the directory exists or the user
    // cancels.
    while (!std::filesystem::is_directory(settings().projectDirectory, ec)) {
        warning(msgText(455));
        logLine(msgText(456));
        if (!dialog.start())
            return false;
    }
    setProjectDirectory(settings().projectDirectory);
    return true;
}

} // namespace meridan::editor
