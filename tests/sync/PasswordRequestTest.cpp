// The password a sync asks for: from the keyring, else from the person through a small dialog, kept for
// the next time; asked again after the server refused it.
#include "sync/window/PasswordRequest.h"

#include "StandInKeyring.h"
#include "support/RecordingToolkit.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;

const QString kServer = QStringLiteral("https://dav.example.org/");
const QString kUser = QStringLiteral("ann");

class PasswordRequestTest : public ::testing::Test {
protected:
    QString key() const { return davsync::Keyring::accountKey(kServer, kUser); }

    // While the password dialog is shown, the person types this into it.
    void typeWhenAsked(const QString& typed) {
        // A failing ASSERT in here leaves just this lambda, and the test body goes on. The dialog,
        // its field and its prompt are found by object name, so renaming one of them in the dialog
        // breaks these tests.
        toolkit->whileShown = [this, typed](const QString& shown) {
            ASSERT_EQ(shown, "SyncPassword");
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == shown) {
                    auto* field = top->findChild<QLineEdit*>("Password");
                    ASSERT_NE(field, nullptr);
                    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
                    field->setText(typed);
                    prompt = top->findChild<QLabel*>("PasswordPrompt")->text();
                }
        };
    }

    // A cancelled request also calls back, with no password, so called is kept apart to tell that
    // from no call at all.
    struct Answer {
        bool called = false;
        std::optional<QString> password;
    };
    // The returned callback writes through a reference, so the Answer must outlive any call still
    // waiting in the event loop.
    davsync::PasswordDone recordInto(Answer& answer) {
        return [&answer](std::optional<QString> password) {
            answer.called = true;
            answer.password = std::move(password);
        };
    }

    RecordingToolkit::Guard toolkit;
    std::shared_ptr<StandInKeyring::Contents> keyring = std::make_shared<StandInKeyring::Contents>();
    // Built from keyring and therefore declared after it. The window below is destroyed first,
    // then this guard puts the previous keyring back.
    StandInKeyring::Guard keyringGuard{keyring};
    QWidget window;
    QString prompt;
};

struct RequestCase {
    const char* name;
    std::optional<QString> kept;  // in the keyring before
    bool accept;                  // the person's answer, when asked
    bool asked;                   // whether the dialog was shown
    std::optional<QString> given; // what the sync gets
    std::optional<QString> keptAfter;
};

class RequestPassword : public PasswordRequestTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestPassword, ComesFromTheKeyringOrThePerson) {
    const RequestCase& c = GetParam();
    if (c.kept)
        keyring->passwords[key()] = *c.kept;
    typeWhenAsked("typed-Secret");
    // An answer is scripted in every row, even where the keyring already has the password; the
    // dialog count below shows whether it was used.
    toolkit->dialogAnswers = {{{}, c.accept}};
    Answer answer;
    davsync::requestPassword(kServer, kUser, &window, recordInto(answer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.called; }, 10000));
    QTest::qWait(0); // the keyring's answer to the write
    EXPECT_EQ(answer.password, c.given);
    EXPECT_EQ(toolkit->dialogs.size(), c.asked ? 1u : 0u);
    // Looked up with find, as operator[] would add an empty entry. A missing key becomes nullopt
    // and compares directly with keptAfter.
    const auto kept = keyring->passwords.find(key());
    EXPECT_EQ(kept == keyring->passwords.end() ? std::nullopt : std::optional<QString>(kept->second),
              c.keptAfter);
    if (c.asked)
        EXPECT_TRUE(prompt.contains("ann at https://dav.example.org/")) << prompt.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RequestPassword,
    ::testing::Values(RequestCase{"KeptInTheKeyring", "kept-Secret", true, false, "kept-Secret",
                                  "kept-Secret"},
                      RequestCase{"TypedAndKept", std::nullopt, true, true, "typed-Secret", "typed-Secret"},
                      RequestCase{"Cancelled", std::nullopt, false, true, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The refused password is still in the keyring, and the person must be asked all the same. The new
// one has to replace it under the same key.
TEST_F(PasswordRequestTest, AskedAgainAfterARefusalSaysSoAndKeepsTheNewOne) {
    keyring->passwords[key()] = "refused-Secret";
    typeWhenAsked("new-Secret");
    toolkit->dialogAnswers = {{{}, true}};
    Answer answer;
    davsync::askPasswordAgain(kServer, kUser, &window, recordInto(answer));
    // The test has not run the event loop itself yet, so the typed password must arrive before
    // askPasswordAgain returns, without waiting for the keyring to confirm the write.
    EXPECT_TRUE(answer.called);
    EXPECT_EQ(answer.password, "new-Secret");
    EXPECT_TRUE(prompt.contains("refused")) << prompt.toStdString();
    QTest::qWait(0);
    EXPECT_EQ(keyring->passwords[key()], "new-Secret");
}

// The window is deleted after the request but before the keyring's queued answer is delivered.
// Running the loop then must lead to neither a callback nor a dialog.
TEST_F(PasswordRequestTest, NothingComesForAWindowThatIsGone) {
    Answer answer;
    auto gone = std::make_unique<QWidget>();
    davsync::requestPassword(kServer, kUser, gone.get(), recordInto(answer));
    gone.reset();
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer.called);
    EXPECT_TRUE(toolkit->dialogs.empty());
}

} // namespace
