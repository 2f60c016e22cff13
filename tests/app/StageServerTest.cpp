// The Stage Remote's server over real loopback TCP: what it refuses, the pairing, a page's
// WebSocket from hello to a gain step to its revocation, and the same over HTTPS with a
// certificate made for the test.
#include "app/stage/StageServer.h"
#include "app/DeskPanelApp.h"
#include "app/stage/HttpRequest.h"
#include "core/records/EventLog.h"
#include "tests/app/RackProcess.h"
#include "tests/support/FakeWallClock.h"
#include "tests/support/ScriptedOperator.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/stage/StageRemoteDialog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkRequest>
#include <QProcess>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <fstream>
#include <memory>

#include <gtest/gtest.h>

using namespace deskpanel;
using uitest::pumpUntil;

namespace {

struct StageShell {
    StageShell() : ports(test::freshPorts(14)), app(ports, op), events(app.clock(), wall, nullptr), server(app, &events)
    {
        app.start();
        use({}, {});
    }
    ~StageShell() { app.stop(); }

    // Serves on any free port, over HTTPS when a certificate or key is named.
    void use(const std::string& certificate, const std::string& key)
    {
        StageSettings settings;
        settings.enabled = true;
        settings.port = 0;
        settings.certificate = certificate;
        settings.key = key;
        server.store(settings);
    }

    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(port()); }
    QByteArray origin() const { return (server.isHttps() ? "https://" : "http://") + host(); }
    quint16 port() const { return static_cast<quint16>(QUrl(server.pageAddress()).port()); }

    // One request on a connection of its own, in TLS when `tls`; the status and the whole
    // answer.
    std::pair<int, QByteArray> request(const QByteArray& bytes, bool tls = false)
    {
        std::unique_ptr<QTcpSocket> socket;
        if (tls) {
            auto secure = std::make_unique<QSslSocket>();
            secure->setPeerVerifyMode(QSslSocket::VerifyNone); // the test's own self-signed certificate
            secure->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port());
            EXPECT_TRUE(pumpUntil([&] { return secure->isEncrypted(); }, 5000)) << secure->errorString().toStdString();
            socket = std::move(secure);
        } else {
            socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, port());
            EXPECT_TRUE(pumpUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }, 5000));
        }
        socket->write(bytes);
        QByteArray answer;
        pumpUntil(
            [&] {
                answer += socket->readAll();
                return socket->state() == QAbstractSocket::UnconnectedState;
            },
            5000);
        answer += socket->readAll();
        return {answer.mid(9, 3).toInt(), answer};
    }
    std::pair<int, QByteArray> get(const QByteArray& path, const QByteArray& headers = {})
    {
        return request("GET " + path + " HTTP/1.1\r\nHost: " + host() + "\r\n" + headers + "\r\n", server.isHttps());
    }
    std::pair<int, QByteArray> pair(const QByteArray& code, const QByteArray& from = {})
    {
        const QByteArray body = R"({"code":")" + code + R"(","name":"Stage left"})";
        return request("POST /pair HTTP/1.1\r\nHost: " + host() + "\r\nOrigin: " + (from.isEmpty() ? origin() : from) +
                           "\r\nContent-Type: application/json\r\n" +
                           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body,
                       server.isHttps());
    }
    // The page's WebSocket, paired by `token`; the texts it hears are appended to `heard`.
    void openPage(QWebSocket& page, const QByteArray& token, QStringList& heard)
    {
        QNetworkRequest live(
            QUrl(QStringLiteral("%1://%2/live").arg(server.isHttps() ? "wss" : "ws", QString::fromLatin1(host()))));
        live.setRawHeader("Cookie", "deskpanel_token=" + token);
        if (server.isHttps()) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setPeerVerifyMode(QSslSocket::VerifyNone);
            page.setSslConfiguration(tls);
        }
        QObject::connect(&page, &QWebSocket::textMessageReceived, [&heard](const QString& text) { heard << text; });
        page.open(live);
    }
    // The event log's "not started" entries.
    std::vector<std::string> notStarted() const
    {
        std::vector<std::string> texts;
        for (const UnitEvent& event : events.eventsFrom(0))
            if (event.newState == "STAGE NOT STARTED")
                texts.push_back(event.text);
        return texts;
    }

    LinkPorts ports;
    test::ScriptedOperator op;
    DeskPanelApp app;
    test::FakeWallClock wall;
    EventLog events;
    StageServer server;
};

QByteArray tokenOf(const QByteArray& answer)
{
    const qsizetype at = answer.indexOf("deskpanel_token=");
    return at < 0 ? QByteArray() : answer.mid(at + 16, 32);
}

} // namespace

TEST(HttpRequestReader, ReadsWhatPagesSendAndRefusesTheRest)
{
    using S = HttpReading::Status;
    const QByteArray big(HttpRequest::MaxBytes, 'x');
    const struct {
        QByteArray bytes;
        S status;
    } cases[] = {
        {"GET /stage.js?v=2 HTTP/1.1\r\nHost: a:1\r\nCookie: x=1; deskpanel_token=ab\r\n\r\n", S::Complete},
        {"GET / HTTP/1.1\r\nHost: a", S::Incomplete},
        {"POST /pair HTTP/1.1\r\nContent-Length: 10\r\n\r\n12345", S::Incomplete},
        {"POST /pair HTTP/1.1\r\nContent-Length: 99999\r\n\r\n", S::TooLarge},
        {"GET /" + big + " HTTP/1.1\r\n\r\n", S::TooLarge},
        {big + 'x', S::TooLarge},
        {"GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", S::Malformed},
        {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", S::Malformed},
        {"GET / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", S::Malformed},
        {"GET nowhere HTTP/1.1\r\n\r\n", S::Malformed},
        {"GET / SPDY/3\r\n\r\n", S::Malformed},
        {"GET / HTTP/1.1\r\nno colon\r\n\r\n", S::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.left(60).toStdString());
        EXPECT_EQ(readHttpRequest(c.bytes).status, c.status);
    }
    const HttpRequest first = readHttpRequest(cases[0].bytes).request;
    EXPECT_EQ(first.path, "/stage.js");
    EXPECT_EQ(first.cookie("deskpanel_token"), "ab");
    EXPECT_EQ(first.header("host"), "a:1");
}

TEST(StageServer, RefusesStrangersPairsWithTheCodeAndServesAPageUntilRevoked)
{
    StageShell shell;
    ASSERT_TRUE(shell.server.isListening());
    EXPECT_EQ(shell.get("/").first, 200);
    EXPECT_TRUE(shell.get("/stage.js").second.contains("X-Content-Type-Options: nosniff"));
    EXPECT_EQ(shell.get("/nothing").first, 404);
    EXPECT_EQ(shell.get("/session").first, 401);

    // Refused, each counted: a foreign Host (DNS rebinding), a request over 64 KB, a pairing
    // from a foreign page, a WebSocket without a paired device.
    const std::uint64_t before = shell.server.refusals();
    EXPECT_EQ(shell.request("GET / HTTP/1.1\r\nHost: evil.example:80\r\n\r\n").first, 403);
    EXPECT_EQ(shell.get("/", "X-Pad: " + QByteArray(70000, 'p') + "\r\n").first, 413);
    EXPECT_EQ(shell.pair("000000", "http://evil.example").first, 403);
    EXPECT_EQ(shell
                  .get("/live", "Upgrade: websocket\r\nConnection: Upgrade\r\nOrigin: http://" + shell.host() +
                                    "\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n")
                  .first,
              403);
    EXPECT_EQ(shell.server.refusals(), before + 4);

    // No code open; then five wrong codes void the one shown.
    EXPECT_EQ(shell.pair("123456").first, 410);
    const std::string code = shell.server.openPairing(StagePermission::Control);
    const QByteArray wrong = code == "000000" ? "111111" : "000000";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shell.pair(wrong).first, 403);
    EXPECT_EQ(shell.pair(QByteArray::fromStdString(code)).first, 410) << "voided after five wrong codes";

    const auto [status, answer] =
        shell.pair(QByteArray::fromStdString(shell.server.openPairing(StagePermission::Control)));
    ASSERT_EQ(status, 200) << answer.toStdString();
    EXPECT_TRUE(answer.contains("; Path=/; Max-Age=34560000; HttpOnly; SameSite=Strict"));
    const QByteArray token = tokenOf(answer);
    ASSERT_EQ(token.size(), 32);
    ASSERT_EQ(shell.server.settings().devices.size(), 1u);
    EXPECT_EQ(shell.server.settings().devices[0].tokenHash, StagePairing::tokenHash(token.toStdString()))
        << "only the token's hash is kept";
    EXPECT_EQ(shell.get("/session", "Cookie: deskpanel_token=" + token + "\r\n").first, 200);

    // The page's socket: hello, then a +3 dB step applied as a fader move would be.
    QWebSocket page(QString::fromLatin1(shell.origin()));
    QStringList heard;
    shell.openPage(page, token, heard);
    ASSERT_TRUE(pumpUntil([&] { return !heard.isEmpty(); }, 5000));
    EXPECT_EQ(QJsonDocument::fromJson(heard.front().toUtf8()).object().value("a").toString(), "/deskpanel/hello");
    const int gain = shell.app.channels().gainDbOf(4);
    page.sendTextMessage(QStringLiteral(R"({"a":"/deskpanel/ch/5/gain/step","v":[3]})"));
    EXPECT_TRUE(pumpUntil([&] { return shell.app.channels().gainDbOf(4) == gain + 3; }, 5000));

    // Revoked: its socket is closed at once and its cookie opens nothing any more.
    QWebSocketProtocol::CloseCode closed = QWebSocketProtocol::CloseCodeNormal;
    QObject::connect(&page, &QWebSocket::disconnected, [&] { closed = page.closeCode(); });
    ASSERT_TRUE(shell.server.revoke(0));
    EXPECT_TRUE(pumpUntil([&] { return page.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(closed, QWebSocketProtocol::CloseCodePolicyViolated);
    EXPECT_EQ(shell.get("/session", "Cookie: deskpanel_token=" + token + "\r\n").first, 401);
}

// A client's frame, masked with a key of zeros (which leaves the payload as it is).
QByteArray maskedFrame(char first, const QByteArray& payload)
{
    return QByteArray(1, first) + char(0x80 | payload.size()) + QByteArray(4, '\0') + payload;
}

TEST(StageServer, ReadsFramesSentWithTheHandshakeAnswersAPingAndEchoesTheClose)
{
    StageShell shell;
    const QByteArray token =
        tokenOf(shell.pair(QByteArray::fromStdString(shell.server.openPairing(StagePermission::Control))).second);
    ASSERT_EQ(token.size(), 32);
    const QByteArray upgrade = "Upgrade: websocket\r\nConnection: Upgrade\r\nOrigin: " + shell.origin() +
                               "\r\nCookie: deskpanel_token=" + token +
                               "\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    EXPECT_EQ(shell.get("/live", upgrade + "Sec-WebSocket-Version: 8\r\n").first, 426);

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, shell.port());
    ASSERT_TRUE(pumpUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000));
    const int gain = shell.app.channels().gainDbOf(4);
    socket.write(
        "GET /live HTTP/1.1\r\nHost: " + shell.host() + "\r\n" + upgrade + "Sec-WebSocket-Version: 13\r\n\r\n" +
        maskedFrame(char(0x81), R"({"a":"/deskpanel/ch/5/gain/step","v":[3]})") + maskedFrame(char(0x89), "tick"));
    QByteArray heard;
    const QByteArray pong("\x8A\x04tick");
    EXPECT_TRUE(pumpUntil([&] { return (heard += socket.readAll()).contains(pong); }, 5000));
    EXPECT_TRUE(heard.startsWith("HTTP/1.1 101 Switching Protocols\r\n")) << heard.left(200).toStdString();
    EXPECT_TRUE(heard.contains("\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"));
    EXPECT_TRUE(pumpUntil([&] { return shell.app.channels().gainDbOf(4) == gain + 3; }, 5000))
        << "the frame that came with the handshake is read";
    EXPECT_EQ(shell.server.pageCount(), 1);

    socket.write(maskedFrame(char(0x88), "\x03\xE9"));
    EXPECT_TRUE(pumpUntil(
        [&] {
            heard += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        5000))
        << "the server ends the connection after the close";
    heard += socket.readAll();
    EXPECT_TRUE(heard.endsWith("\x88\x02\x03\xE9")) << "the close is echoed with its code";
    EXPECT_TRUE(pumpUntil([&] { return shell.server.pageCount() == 0; }, 5000));
}

namespace {

// A self-signed certificate for 127.0.0.1 with its key, and a second key that is not its
// own, made by openssl for the test; `made` is false when openssl is not there.
struct TestCertificate {
    TestCertificate()
    {
        const auto openssl = [](const QStringList& arguments) {
            QProcess process;
            process.start(QStringLiteral("openssl"), arguments);
            return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                   process.exitCode() == 0;
        };
        made = openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-days", "2",
                        "-keyout", QString::fromStdString(key()), "-out", QString::fromStdString(certificate())}) &&
               openssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out",
                        QString::fromStdString(otherKey())});
    }
    std::string certificate() const { return folder.file("cert.pem"); }
    std::string key() const { return folder.file("key.pem"); }
    std::string otherKey() const { return folder.file("other-key.pem"); }

    test::TempFolder folder;
    bool made = false;
};

} // namespace

TEST(StageServer, ServesHttpsWithTheChosenCertificateAndRefusesPlainHttpOnItsPort)
{
    const TestCertificate files;
    if (!files.made)
        GTEST_SKIP() << "openssl is not installed (scripts/bootstrap installs it)";
    StageShell shell;
    shell.use(files.certificate(), files.key());
    ASSERT_TRUE(shell.server.isListening()) << shell.server.startError().toStdString();
    EXPECT_TRUE(shell.server.isHttps());
    EXPECT_TRUE(shell.server.pageAddress().startsWith("https://127.0.0.1:"))
        << shell.server.pageAddress().toStdString();

    // Plain HTTP on the TLS port gets no page, and is counted as a refusal.
    const std::uint64_t before = shell.server.refusals();
    const QByteArray plain = shell.request("GET / HTTP/1.1\r\nHost: " + shell.host() + "\r\n\r\n", false).second;
    EXPECT_FALSE(plain.contains("200 OK"));
    EXPECT_FALSE(plain.contains("<!DOCTYPE html>"));
    EXPECT_TRUE(pumpUntil([&] { return shell.server.refusals() == before + 1; }, 5000));

    const auto [pageStatus, page] = shell.get("/");
    EXPECT_EQ(pageStatus, 200);
    EXPECT_TRUE(page.contains("<!DOCTYPE html>"));

    // The page's own origin is https now: a pairing sent from the http one is foreign.
    EXPECT_EQ(shell.pair("000000", "http://" + shell.host()).first, 403);
    const auto [status, answer] =
        shell.pair(QByteArray::fromStdString(shell.server.openPairing(StagePermission::Control)));
    ASSERT_EQ(status, 200) << answer.toStdString();
    EXPECT_TRUE(answer.contains("; HttpOnly; SameSite=Strict; Secure\r\n")) << answer.toStdString();

    // The WebSocket goes over TLS too, up to the hello.
    QWebSocket live(QString::fromLatin1(shell.origin()));
    QStringList heard;
    shell.openPage(live, tokenOf(answer), heard);
    ASSERT_TRUE(pumpUntil([&] { return !heard.isEmpty(); }, 5000)) << live.errorString().toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(heard.front().toUtf8()).object().value("a").toString(), "/deskpanel/hello");
}

TEST(StageServer, ACertificateOrKeyThatCannotBeUsedKeepsTheServerClosedAndSaysWhy)
{
    const TestCertificate files;
    if (!files.made)
        GTEST_SKIP() << "openssl is not installed (scripts/bootstrap installs it)";
    {
        std::ofstream junk(files.folder.file("junk.pem"));
        junk << "-----BEGIN PRIVATE KEY-----\nbm90IGEga2V5\n-----END PRIVATE KEY-----\n";
    }
    const struct {
        std::string certificate;
        std::string key;
        const char* reason;
    } cases[] = {
        {files.folder.file("missing.pem"), files.key(), "cannot be read"},
        {files.key(), files.key(), "holds no PEM certificate"},
        {files.certificate(), files.folder.file("junk.pem"), "holds no unencrypted PEM private key"},
        {files.certificate(), files.otherKey(), "does not belong to it"},
        {files.certificate(), {}, "no key file is chosen"},
        {{}, files.key(), "no certificate file is chosen"},
    };
    StageShell shell;
    std::string firstWhy;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        shell.use({}, {});
        ASSERT_TRUE(shell.server.isListening()) << "plain HTTP first";
        shell.use(c.certificate, c.key);
        // Closed, not left on plain HTTP; the dialog and the event log get the reason.
        EXPECT_FALSE(shell.server.isListening());
        EXPECT_TRUE(shell.server.pageAddress().isEmpty());
        const std::string why = shell.server.startError().toStdString();
        EXPECT_EQ(why.rfind("The certificate ", 0), 0u) << why;
        EXPECT_NE(why.find("cannot be used: "), std::string::npos) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        if (firstWhy.empty())
            firstWhy = why;
    }
    // The log folds the repeats that follow within seconds; the first is written in full.
    const std::vector<std::string> texts = shell.notStarted();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Stage Remote not started: " + firstWhy);
}

TEST(StageRemoteDialog, OkWithAKeyThatDoesNotBelongStaysOpenWithTheReasonAndWarnsOnlyForPlainHttp)
{
    const TestCertificate files;
    if (!files.made)
        GTEST_SKIP() << "openssl is not installed (scripts/bootstrap installs it)";
    StageShell shell;
    const auto shows = [](const StageRemoteDialog& dialog, const char* text) {
        return dialog.findChild<QLabel*>(QStringLiteral("address"))->text().contains(QString::fromLatin1(text));
    };
    {
        StageRemoteDialog dialog(shell.server);
        dialog.show();
        EXPECT_TRUE(shows(dialog, StageRemoteDialog::TrustNoteText)) << "plain HTTP: the show network must be trusted";
        dialog.findChild<QLineEdit*>(QStringLiteral("certificate"))
            ->setText(QString::fromStdString(files.certificate()));
        dialog.findChild<QLineEdit*>(QStringLiteral("key"))->setText(QString::fromStdString(files.otherKey()));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "the reason stays in view";
        EXPECT_FALSE(shell.server.isListening());
        EXPECT_TRUE(dialog.statusText().contains(QStringLiteral("cannot be used: ")))
            << dialog.statusText().toStdString();

        dialog.findChild<QLineEdit*>(QStringLiteral("key"))->setText(QString::fromStdString(files.key()));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        ASSERT_TRUE(shell.server.isHttps());
        EXPECT_EQ(shell.server.settings().certificate, files.certificate());
    }
    StageRemoteDialog dialog(shell.server);
    EXPECT_TRUE(shows(dialog, "Open https://"));
    EXPECT_TRUE(shows(dialog, StageRemoteDialog::HttpsNoteText));
    EXPECT_FALSE(shows(dialog, StageRemoteDialog::TrustNoteText));
}
