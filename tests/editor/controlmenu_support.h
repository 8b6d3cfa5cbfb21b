#pragma once
// What the editor tests of the menus over a project's control files (Control network,
// Benchmarks) share: the settings they start from, a scripted user who saves the list handed
// over, the menu appearing with a calculation, and Delete asking first.

#include "editor/mrd_editor.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <filesystem>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"
#include "reduction/controllist.h"
#endif

namespace meridan::testing {

// English texts, millimetres, no backup copies, the default margins.
inline void useControlMenuSettings()
{
    setLanguage(kEnglish);
    setDecimillimetre(false);
    settings().backup = false;
    settings().margins = kMarginDefaults;
}

// A scripted user who saves every control-station list handed over, refusing doubles.
struct ControlListUserScope : ScriptedHostScope {
    ControlListUserScope()
    {
        host.controlListAction = [](ControlListRequest& request) {
            return saveControlListRequest(request, DoublesPolicy::Refuse);
        };
    }
};

// Installs a menu into `editor` and opens `calFile`: the menu named `objectName` stays hidden
// until a calculation is open and then shows with `title`. The menu, or nullptr after a
// failed check (the test has failed then).
template <typename Install>
QMenu* openWithCalculationMenu(editor::MRD_Editor& editor, Install install, const QString& objectName,
                               const std::filesystem::path& calFile, const QString& title)
{
    install(editor);
    auto* menu = editor.findChild<QMenu*>(objectName);
    if (!QTest::qVerify(menu != nullptr, "menu", objectName.toUtf8().constData(), __FILE__, __LINE__) ||
        !QTest::qVerify(!menu->menuAction()->isVisible(), "hidden before a calculation is open", "", __FILE__,
                        __LINE__) ||
        !QTest::qVerify(editor.openBestand(calFile.string()), "openBestand", "", __FILE__, __LINE__) ||
        !QTest::qVerify(menu->menuAction()->isVisible(), "shown with a calculation", "", __FILE__, __LINE__) ||
        !QTest::qCompare(menu->title(), title, "menu->title()", "title", __FILE__, __LINE__))
        return nullptr;
    return menu;
}

// The Delete action of a control file asks first: answered No it keeps `file`, answered
// Yes it removes it. `question` is the text asked, each time, and nothing else is said.
inline void checkDeleteAsksFirst(QAction* remove, ScriptedHost& host, const std::filesystem::path& file,
                                 const std::string& question)
{
    QVERIFY(remove);
    const std::size_t saidBefore = host.messages.size();
    host.answers = {2, 1};
    remove->trigger();
    QVERIFY(std::filesystem::exists(file));
    remove->trigger();
    QVERIFY(!std::filesystem::exists(file));
    const std::vector<std::string> said = host.texts();
    QCOMPARE(std::vector<std::string>(said.begin() + static_cast<std::ptrdiff_t>(saidBefore), said.end()),
             std::vector<std::string>(2, question));
}

} // namespace meridan::testing
