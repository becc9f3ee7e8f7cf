#include "mainwindow/KestrovaMain.h"

#include "backup/Kestrova.h"
#include "editing/ClipboardCommands.h"
#include "editing/EntryCommands.h"
#include "exchange/ExchangeCommands.h"
#include "mainwindow/KestrovaAbout.h"
#include "mainwindow/KeyPreview.h"
#include "mainwindow/LockKeys.h"
#include "mainwindow/TabChange.h"
#include "options/OptionsController.h"
#include "printing/PrintCommand.h"
#include "search/SearchTab.h"
#include "store/Fields.h"
#include "store/Settings.h"
#include "sync/window/AccountCommand.h"
#include "sync/window/PasswordRequest.h"
#include "sync/window/SyncCommands.h"
#include "ui/BoundFields.h"
#include "ui/LocalPath.h"
#include "ui/RecordNavigator.h"
#include "ui/SpokenName.h"
#include "ui/Toolkit.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QPointer>
#include <QSessionManager>
#include <QStatusBar>
#include <QTimer>

namespace mainwindow {

using namespace ui;

namespace {

// Builds the controls of one module tab at their places.
struct PagePlacer {
    // Parent of what is placed here, so the page deletes the controls when it goes.
    QWidget* page;
    const QTabWidget* tabs;

    template <typename Widget> Widget* place(Widget* widget, int left, int top, int width, int height) const {
        placeFitting(widget, tabPageRect(tabs, left, top, width, height, page));
        return widget;
    }

    QLabel* label(const QString& text, int left, int top, int width = 1400, int height = 255,
                  const QString& name = {}, bool bold = false) const {
        auto* label = new QLabel(text, page);
        if (!name.isEmpty())
            label->setObjectName(name);
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        return place(label, left, top, width, height);
    }

    QLabel* heading(const QString& text, int left, int top) const {
        return label(text, left, top, 2400, 255, {}, true);
    }

    // A field's column and typing limit come from the catalogue of the modules' fields.
    // spoken: what a screen reader calls the field, its label (with the heading where two share one).
    QLineEdit* field(store::RecordSource& source, const QString& name, store::Field field, int left, int top,
                     int width, const QString& spoken, int height = 285) const {
        const store::FieldInfo& info = store::fieldInfo(field);
        auto* edit = new QLineEdit(page);
        edit->setObjectName(name);
        edit->setAccessibleName(spoken);
        // QLineEdit also cuts text set by code to this limit, so it is set before the binding can
        // bring in a value.
        edit->setMaxLength(info.limit);
        // The column name is converted with its explicit length, so nothing depends on a
        // terminating zero after it.
        bindField(edit, source,
                  QString::fromUtf8(info.name.data(), static_cast<qsizetype>(info.name.size())));
        return place(edit, left, top, width, height);
    }

    // Same steps as field(), for the multi-line control; a change in how fields are bound has to
    // be made in both.
    MultiLineField* notes(store::RecordSource& source, const QString& name, store::Field field, int left,
                          int top, int width, int height, const QString& spoken) const {
        const store::FieldInfo& info = store::fieldInfo(field);
        auto* edit = new MultiLineField(page);
        edit->setObjectName(name);
        edit->setAccessibleName(spoken);
        edit->setMaxLength(info.limit);
        bindField(edit, source,
                  QString::fromUtf8(info.name.data(), static_cast<qsizetype>(info.name.size())));
        return place(edit, left, top, width, height);
    }

    void navigator(store::RecordSource& source, const QString& caption, int left, int top) const {
        place(new RecordNavigator(source, caption, page), left, top, 1215, 300);
    }
};

constexpr char kCustomCaption[] = QT_TRANSLATE_NOOP("mainwindow::KestrovaMain", "(Customizable):");

// Keys of the entry commands; a field never takes them.
const QKeySequence kEditKey(Qt::CTRL | Qt::Key_E);
const QKeySequence kNewKey(Qt::CTRL | Qt::Key_N);
const QKeySequence kRemoveKey(Qt::CTRL | Qt::Key_R);
const QKeySequence kSaveKey(Qt::CTRL | Qt::Key_S);

} // namespace

KestrovaMain::KestrovaMain(std::shared_ptr<store::Connection> connection, std::filesystem::path folder,
                           QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("KestrovaMain"));
    setWindowTitle(QStringLiteral("Kestrova 95 "));
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and 9165 by 6135 comes
    // to 611 by 409 pixels.
    setGeometry(twipsRect(255, 570, 9165, 6135, this));

    // The command objects below are given a reference to this state. It is declared before them in
    // the class, so it is constructed first and destroyed after them; moving the member down would
    // break that.
    state_ = std::make_unique<MainState>(std::move(connection), std::move(folder));
    state_->setWindow(this);
    // SettingsDisplay is a private base, so the window can be passed as one only from inside the
    // class.
    state_->setSettingsDisplay(this);

    options_ = std::make_unique<options::OptionsController>(*state_);
    entry_ = std::make_unique<editing::EntryCommands>(*state_);
    clipboard_ = std::make_unique<editing::ClipboardCommands>(*state_);
    print_ = std::make_unique<printing::PrintCommand>(*state_);
    exchange_ = std::make_unique<exchange::ExchangeCommands>(*state_);
    account_ = std::make_unique<davsync::AccountCommand>(*state_);

    buildTabs();
    buildStatusBar();
    // After the status line, where it shows its progress.
    sync_ = std::make_unique<davsync::SyncCommands>(*state_);
    sync_->setAskPassword([this](const QString& why, davsync::SyncCommands::PasswordAnswer answer) {
        davsync::askPasswordSaying(why, this, std::move(answer));
    });
    buildMenus();
    keyPreview_ = new KeyPreviewFilter(*state_, this);
    // A field with the focus is asked first whether it wants a key, and text fields claim keys
    // such as Ctrl+X and Ctrl+C for themselves. For the sequences listed here the filter answers
    // in the field's place, so the menu command runs. They must match the shortcuts given in
    // buildMenus, where Ctrl+P is Paste and Print has no key.
    keyPreview_->setCommandShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C),
                                      QKeySequence(Qt::CTRL | Qt::Key_P), kEditKey, kNewKey, kRemoveKey,
                                      kSaveKey});
    // Qt calls the filter installed last first. Key preview installed its own in its constructor,
    // so this one sees a key press before key preview can swallow it, and the lock panels follow
    // typing in browse mode too.
    qApp->installEventFilter(this);
    // The desktop session is ending: the session manager may end the program right after this.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { writeEverything(); });
}

bool KestrovaMain::writeEverything() {
    bool written = state_->writeAllPending(ui::MainState::FailureReport::Quiet);
    if (!options_->writeSettings(ui::MainState::FailureReport::Quiet)) {
        ui::reportOnStandardError(
            tr("The settings could not be written to the organizer database file \"%1\".")
                .arg(ui::qtPath(state_->databaseFile()))
                .toStdString());
        written = false;
    }
    return written;
}

// The order matters: the user is no longer told anything before a step that could fail, the sync
// stops before the final write, and the Options window hands over its values before the settings
// are written. A second call does nothing and returns true, so only the first result tells of a
// failed write.
bool KestrovaMain::endWithoutTheUser() {
    if (endedWithoutTheUser_)
        return true;
    state_->stopTellingTheUser();
    // A sync is stopped where it can be: what it agreed so far is in the file, the next goes on.
    sync_->endNow();
    // The Options window hands over what it holds, confirmed or not, as closing it does.
    options_->unload(ui::MainState::FailureReport::Quiet);
    print_->closeWindow();
    const bool written = writeEverything();
    // From here closeEvent accepts at once without asking or syncing, and the destructor skips its
    // own unloading and writing.
    endedWithoutTheUser_ = true;
    return written;
}

KestrovaMain::~KestrovaMain() {
    // What outlives the window is cut off before any member goes, so none of it reaches a member that
    // is gone: the application's event filters (they see the events of the window's own teardown), the
    // session's signal and the clock.
    delete keyPreview_;
    keyPreview_ = nullptr;
    qApp->removeEventFilter(this);
    // Cuts the connections from the application to this window, the session manager's request
    // among them; without it that request could call writeEverything while members are being
    // destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    clock_->stop();
    // The Options window writes the settings and the books their pending changes as the window goes.
    if (!closed_ && !endedWithoutTheUser_) {
        // Needed when the window is destroyed without an accepted close; otherwise closeEvent has
        // already done both steps.
        options_->unload(ui::MainState::FailureReport::Quiet);
        print_->closeWindow();
    }
    // Goes before the tabs because it was built on their fourth page.
    delete search_;
    search_ = nullptr;
    // Child widgets would otherwise be deleted by the base class destructor, which runs after the
    // members are gone. The bound fields would then outlive state_ and the record sources they are
    // bound to.
    delete tabs_;
    tabs_ = nullptr;
    // Runs after a normal close as well, since closed_ is not tested here; state_ is still alive
    // at this point.
    if (!endedWithoutTheUser_)
        state_->writeAllPending(ui::MainState::FailureReport::Quiet);
}

void KestrovaMain::buildTabs() {
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    tabs_->setParent(central);
    placeTwips(tabs_, 180, 60, 9255, 5715);
    state_->setTabs(tabs_);

    const QStringList captions = {tabCaptionText(Module::Phone), tabCaptionText(Module::Calendar),
                                  tabCaptionText(Module::Journal), tr("Search")};
    QList<QWidget*> pages;
    for (const QString& caption : captions) {
        auto* page = new QWidget;
        tabs_->addTab(page, caption);
        pages << page;
    }
    // A style's taller strip moves the pages' places down; the pages keep their room below them.
    tabs_->resize(tabs_->width(), tabs_->height() + tabStripExcess(tabs_));
    buildPhoneTab(pages[0]);
    buildCalendarTab(pages[1]);
    buildJournalTab(pages[2]);
    for (Module module : kModules)
        state_->setFirstField(module,
                              pages[tabOf(module)]->findChild<QWidget*>(moduleInfo(module).firstField));
    search_ = new search::SearchTab(*state_, pages[3]);
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { handleTabChange(*state_); });
}

void KestrovaMain::buildPhoneTab(QWidget* page) {
    const PagePlacer at{page, tabs_};
    store::RecordSource& data = state_->source(Module::Phone);
    at.heading(tr("Personal Info:"), 1800, 405);
    struct Row {
        int top;
        QString leftLabel, leftName;
        store::Field leftField;
        QString rightLabel, rightName;
        store::Field rightField;
    };
    using store::Field;
    const Row personal[] = {
        {645, tr("First Name:"), "Text1", Field::FName, tr("Birthday:"), "Text10", Field::BDay},
        {960, tr("Middle Name:"), "Text2", Field::MName, tr("Anniversary:"), "Text12", Field::Ann}};
    for (const Row& row : personal) {
        at.label(row.leftLabel, 360, row.top);
        at.field(data, row.leftName, row.leftField, 1800, row.top, 2535, ui::spokenName(row.leftLabel));
        at.label(row.rightLabel, 4680, row.top);
        at.field(data, row.rightName, row.rightField, 6120, row.top, 2775, ui::spokenName(row.rightLabel));
    }
    at.label(tr("Last Name:"), 360, 1260);
    at.field(data, "Text9", Field::LName, 1800, 1260, 2535, tr("Last Name"));
    captionLabels_[0] = at.label(tr(kCustomCaption), 4680, 1275, 1400, 255, QStringLiteral("Label15"));
    captionFields_.push_back({at.field(data, "Text19", Field::PhoneCustom, 6120, 1275, 2775, {}),
                              store::Caption::PhonePersonal,
                              {}});

    auto* line = new QFrame(page);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    at.place(line, 360, 1665, 8520, 30);

    at.heading(tr("Home Info:"), 1800, 1785);
    at.heading(tr("Business Info:"), 5400, 1785);
    struct AddressRow {
        int top;
        QString label;
        int labelTop;
        QString home;
        store::Field homeField;
        QString business;
        store::Field businessField;
        int width;
    };
    const AddressRow rows[] = {
        {2025, tr("Area Code:"), 2025, "Text3", Field::HAreacode, "Text13", Field::BAreacode, 3500},
        {2340, tr("Phone:"), 2340, "Text4", Field::HPhone, "Text14", Field::BPhone, 3500},
        {2655, tr("Address:"), 2655, "Text5", Field::HAddress, "Text15", Field::BAddress, 3500},
        {2970, tr("City:"), 2970, "Text6", Field::HCity, "Text16", Field::BCity, 3500},
        {3285, tr("State:"), 3285, "Text7", Field::HState, "Text17", Field::BState, 3500},
        {3600, tr("ZIP:"), 3630, "Text8", Field::HZIP, "Text18", Field::BZIP, 3500},
        {3915, {}, 3915, "Text20", Field::HCustom, "Text22", Field::BCustom, 3495},
    };
    // Home and business fields share a label; the heading above tells them apart.
    const QString home = tr("Home "), business = tr("Business ");
    for (const AddressRow& row : rows) {
        if (row.label.isEmpty())
            captionLabels_[1] =
                at.label(tr(kCustomCaption), 360, row.labelTop, 1400, 255, QStringLiteral("Label17"));
        else
            at.label(row.label, 360, row.labelTop);
        QLineEdit* homeField = at.field(data, row.home, row.homeField, 1800, row.top, row.width,
                                        home + ui::spokenName(row.label));
        QLineEdit* businessField = at.field(data, row.business, row.businessField, 5400, row.top, row.width,
                                            business + ui::spokenName(row.label));
        if (row.label.isEmpty()) {
            captionFields_.push_back({homeField, store::Caption::PhoneAddress, home});
            captionFields_.push_back({businessField, store::Caption::PhoneAddress, business});
        }
    }
    at.label(tr("Notes:"), 360, 4200);
    at.notes(data, "Text11", Field::HNotes, 1800, 4230, 3495, 1335, tr("Home Notes"));
    at.notes(data, "Text21", Field::BNotes, 5400, 4230, 3495, 1335, tr("Business Notes"));
    at.navigator(data, moduleInfo(Module::Phone).sourceName, 180, 5220);
}

void KestrovaMain::buildCalendarTab(QWidget* page) {
    const PagePlacer at{page, tabs_};
    store::RecordSource& data = state_->source(Module::Calendar);
    struct Row {
        int top;
        QString label, name;
        store::Field field;
    };
    using store::Field;
    const Row rows[] = {{630, tr("Date:"), "TextCalendarDate", Field::PlannerDate},
                        {930, tr("Time:"), "TextCalendarTime", Field::Time},
                        {1230, tr("Event:"), "TextCalendarEvent", Field::Event},
                        {1530, tr("Location:"), "TextCalendarLocation", Field::Location},
                        {1830, tr("With Who:"), "TextCalendarWho", Field::WithWho},
                        {2130, {}, "TextCalendarCustom", Field::PlannerCustom}};
    for (const Row& row : rows) {
        if (row.label.isEmpty())
            captionLabels_[2] =
                at.label(tr(kCustomCaption), 360, row.top, 1400, 255, QStringLiteral("Label18"));
        else
            at.label(row.label, 360, row.top);
        QLineEdit* field =
            at.field(data, row.name, row.field, 1800, row.top, 7095, ui::spokenName(row.label));
        if (row.label.isEmpty())
            captionFields_.push_back({field, store::Caption::Calendar, {}});
    }
    at.label(tr("Notes:"), 360, 2430);
    at.notes(data, "TextCalendarEntry", Field::PlannerNotes, 1800, 2430, 7095, 3135, tr("Notes"));
    at.navigator(data, moduleInfo(Module::Calendar).sourceName, 180, 5250);
}

void KestrovaMain::buildJournalTab(QWidget* page) {
    const PagePlacer at{page, tabs_};
    store::RecordSource& data = state_->source(Module::Journal);
    at.label(tr("Date:"), 360, 630);
    at.field(data, "TextJournalDate", store::Field::JournalDate, 1800, 630, 7095, tr("Date"));
    captionLabels_[3] = at.label(tr(kCustomCaption), 360, 930, 1400, 255, QStringLiteral("Label21"));
    captionFields_.push_back(
        {at.field(data, "TextJournalCustom", store::Field::JournalCustom, 1800, 930, 7095, {}),
         store::Caption::Journal,
         {}});
    at.label(tr("Entry:"), 360, 1230);
    at.notes(data, "TextJournalNotes", store::Field::Entry, 1800, 1230, 7095, 4335, tr("Entry"));
    at.navigator(data, moduleInfo(Module::Journal).sourceName, 180, 5250);
}

void KestrovaMain::buildMenus() {
    QMenuBar* bar = menuBar();
    auto addMenu = [&](const QString& name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(name);
        return menu;
    };
    auto makeAction = [&](QWidget* menu, const QString& name, const QString& caption, auto handler,
                          const QKeySequence& shortcut = QKeySequence()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        connect(action, &QAction::triggered, this, handler);
        menu->addAction(action);
        this->addAction(action); // shortcuts work wherever the focus is in the window
        return action;
    };

    MenuActions& a = actions_;
    QMenu* file = addMenu(QStringLiteral("File"), tr("&File"));
    // E&xport: the E belongs to Exit.
    a.importEntries = makeAction(file, "import", tr("&Import..."), [this] { exchange_->runImport(); });
    a.exportEntries = makeAction(file, "export", tr("E&xport..."), [this] { exchange_->runExport(); });
    a.syncAccount = makeAction(file, "syncAccount", tr("Sync &Account..."), [this] {
        account_->run();
        // A changed account or timer holds from now on.
        sync_->applyChoices();
    });
    file->addSeparator();
    // F9: no other command of the organizer uses it, and it produces no character for key preview.
    a.synchronize = makeAction(
        file, "synchronize", tr("S&ynchronize"), [this] { sync_->synchronize(); }, QKeySequence(Qt::Key_F9));
    a.syncReport = makeAction(file, "syncreport", tr("Sync &Report..."), [this] { sync_->showReport(); });
    file->addSeparator();
    a.print = makeAction(file, "print", tr("&Print"), [this] { print_->run(); });
    a.options = makeAction(file, "options", tr("&Options"), [this] { options_->showOptions(); });
    a.backup = makeAction(file, "backup", tr("&Backup/Restore Entries"), [this] { backupCommand(); });
    a.exit = makeAction(file, "exit", tr("&Exit"), [this] { exitCommand(); });

    QMenu* edit = addMenu(QStringLiteral("edit"), tr("&Edit"));
    a.cut = makeAction(
        edit, "cut", tr("C&ut"), [this] { clipboard_->cut(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
    a.copy = makeAction(
        edit, "copy", tr("&Copy"), [this] { clipboard_->copy(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
    a.paste = makeAction(
        edit, "paste", tr("&Paste"), [this] { clipboard_->paste(); }, QKeySequence(Qt::CTRL | Qt::Key_P));

    QMenu* entry = addMenu(QStringLiteral("Entry"), tr("&Entry"));
    // Entry and Edit share Alt+E on the menu bar, so the entry commands have keys of their own.
    a.edit = makeAction(
        entry, "edit1", tr("&Edit"), [this] { entry_->edit(); }, kEditKey);
    a.addNew = makeAction(
        entry, "new", tr("&New"), [this] { entry_->addNew(); }, kNewKey);
    a.remove = makeAction(
        entry, "remove", tr("&Remove"), [this] { entry_->remove(); }, kRemoveKey);
    a.search = makeAction(entry, "search", tr("&Search"), [this] { searchCommand(); });

    QMenu* help = addMenu(QStringLiteral("help1"), tr("&Help"));
    a.help = makeAction(
        help, "help", tr("&Kestrova 95 Help"), [this] { startHelp(state_->folderPath()); },
        QKeySequence(Qt::Key_F1));
    a.about = makeAction(help, "about", tr("About..."), [this] { aboutCommand(); });

    makeAction(bar, "blank", "", [] {});
    a.save = makeAction(
        bar, "editsave", tr("&Save"), [this] { entry_->save(); }, kSaveKey);
    a.cancel = makeAction(bar, "cancel", tr("&Cancel"), [this] { entry_->cancel(); });
    state_->setSaveCancelActions(a.save, a.cancel);
}

void KestrovaMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels_[i]->setAlignment(Qt::AlignCenter);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panels_[i], 1);
    }
    panels_[0]->setText(QStringLiteral("Kestrova 95"));
    panels_[1]->setText(tr("CAPS"));
    panels_[2]->setText(tr("NUM"));
    panels_[1]->setEnabled(false);
    panels_[2]->setEnabled(false);
    state_->setRecordCountLabel(panels_[5]);
    updateClock();
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, &KestrovaMain::updateClock);
    clock_->start(1000);
}

void KestrovaMain::updateClock() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    panels_[3]->setText(locale.toString(now.time(), QLocale::ShortFormat));
    panels_[4]->setText(locale.toString(now.date(), QLocale::ShortFormat));
}

void KestrovaMain::updateLockPanels(quint32 nativeModifiers) {
    // A key event's state is from before its key, one key late when a lock is turned off: once the event
    // is handled the panels show the window system's state after it, or the event's where it cannot say.
    eventLockKeys_ = lockKeysOfX11State(nativeModifiers);
    // The filter can see one key press several times as it passes from receiver to receiver. One
    // queued update is enough, because it reads eventLockKeys_ only when it runs and so uses the
    // latest value.
    if (lockPanelsUpdateQueued_)
        return;
    lockPanelsUpdateQueued_ = true;
    // With this window as context, the queued call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        lockPanelsUpdateQueued_ = false;
        const LockKeys keys = currentLockKeys().value_or(eventLockKeys_);
        panels_[1]->setEnabled(keys.caps);
        panels_[2]->setEnabled(keys.num);
    });
}

// Installed on the application, so keys pressed in its other windows update the panels too. The
// event is only looked at and then passed on.
bool KestrovaMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key event made by code usually carries neither value, and reading its zero modifiers
        // would show both locks as off. Zero modifiers with a scan code do come from a real key
        // and count.
        if (key->nativeModifiers() != 0 || key->nativeScanCode() != 0)
            updateLockPanels(key->nativeModifiers());
    }
    return QMainWindow::eventFilter(watched, event);
}

void KestrovaMain::positionAndApplySettings() {
    for (Module module : kModules) {
        // Only where the books end up is shown: a long first entry is laid out once, not three times.
        store::RecordSource& source = state_->source(module);
        source.holdNotifications();
        // Each book ends on its first entry.
        source.moveLast();
        source.moveFirst();
        source.releaseNotifications();
    }
    state_->showRecordCount(Module::Phone);
    state_->finishStartUp();
    // Without a usable database the state keeps the settings it has; with one whose settings
    // cannot be read, defaults are set. Either way this comes before the Options window and the
    // sync apply their choices.
    if (state_->databaseUsable())
        state_->setSettings(store::readSettings(*state_->connection()).value_or(store::Settings{}));
    options_->applyAtStartUp();
    sync_->applyChoices(true);
}

void KestrovaMain::showCaptions(const std::array<QString, 4>& captions) {
    for (std::size_t i = 0; i < captions.size(); ++i)
        if (captionLabels_[i])
            captionLabels_[i]->setText(captions[i] + QLatin1Char(':'));
    // A custom field is called what its caption says; an empty caption leaves the generic name.
    for (const CaptionField& custom : captionFields_) {
        const QString& caption = captions[static_cast<std::size_t>(custom.caption)];
        if (custom.field)
            custom.field->setAccessibleName(
                custom.prefix + (caption.trimmed().isEmpty() ? ui::spokenName(tr(kCustomCaption)) : caption));
    }
}

// search_ exists only once buildTabs has run, so settings must not be applied earlier; the same
// holds for selectSearchMethod.
void KestrovaMain::tickSearchedModule(Module module) {
    search_->tickModule(module);
}

void KestrovaMain::selectSearchMethod(store::SearchMethod method) {
    search_->selectMethod(method);
}

// A failed write alone does not stop the exit; the program stays open only if the user also kept
// an entry whose record was removed.
void KestrovaMain::exitCommand() {
    options_->unload();
    // Nothing typed is lost: a pending edit or addition is stored before the program ends, and an
    // entry the user kept on screen after another program removed its record keeps the program open.
    if (!state_->writeAllPending() && entry_->keepsEntryOfRemovedRecord())
        return;
    // The callback runs this whole method again, so the steps above must bear repeating, and the
    // program ends only when no sync at the end is wanted any more.
    if (sync_->wantsSyncAtEnd()) {
        // What was just written goes up too; Exit comes back once the sync has ended.
        sync_->syncAtEnd([this] { exitCommand(); });
        return;
    }
    sync_->endNow();
    toolkit().endProgram();
}

// If this changes the current tab, handleTabChange runs as it does after a click on the tab.
void KestrovaMain::searchCommand() {
    state_->setCurrentTab(kSearchTab);
}

void KestrovaMain::backupCommand() {
    // Created without a parent, so it survives this window, and it deletes itself on closing. The
    // paths are read now, while the state still exists.
    auto* utility = new backup::Kestrova(state_->folderPath(), state_->databaseFile());
    utility->setAttribute(Qt::WA_DeleteOnClose);
    // Shown before this window closes, because by default Qt ends the program when its last
    // visible window is closed.
    utility->show();
    close();
    // Releases every record source, so nothing holds the database file while it is copied.
    deleteLater();
}

void KestrovaMain::aboutCommand() {
    KestrovaAbout::showFor(this);
}

// Follows the same order as exitCommand, but refuses by ignoring the event. After
// endWithoutTheUser the whole block is skipped, so nothing can delay the close.
void KestrovaMain::closeEvent(QCloseEvent* event) {
    if (!endedWithoutTheUser_) {
        options_->unload();
        print_->closeWindow();
        if (!state_->writeAllPending() && entry_->keepsEntryOfRemovedRecord()) {
            // The user chose to keep on screen an entry whose record another program removed.
            event->ignore();
            return;
        }
        if (sync_->wantsSyncAtEnd()) {
            // The window closes once the sync at the end has ended.
            event->ignore();
            sync_->syncAtEnd([window = QPointer<KestrovaMain>(this)] {
                // The window may be gone by the time the sync ends, hence the guarded pointer. The
                // close is queued so that it starts from the event loop and not from inside the
                // sync's own callback.
                if (window)
                    QTimer::singleShot(0, window, [window] { window->close(); });
            });
            return;
        }
    }
    // A running sync stops at its next safe point; the next one goes on from there.
    sync_->endNow();
    // Tells the destructor that the Options and print windows have been dealt with.
    closed_ = true;
    event->accept();
}

} // namespace mainwindow
