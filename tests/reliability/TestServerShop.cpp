// A data folder whose vmdata.pg points at a database server: the demo shop put there by the program prices
// exactly as from a file, and the connection file is read with care. Every run a real process.
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "pricing/PricingRun.h"
#include "tests/reliability/ProgramRunner.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

namespace {

using reliability::program;
using reliability::runShell;
using reliability::shellQuoted;

// The demo shop twice: in a file, and on a database of the test server that a second data folder points at.
struct TwoShops
{
    testsupport::TemporaryFolder work;
    testsupport::ServerDatabase server;
    std::string fileFolder = work.path() + "/file-shop";
    std::string serverFolder = work.path() + "/server-shop";

    // The server's shop put there by demo-data, or copied from the file by copy-db.
    explicit TwoShops(bool copied = false)
    {
        const auto file = run("demo-data " + shellQuoted(fileFolder));
        EXPECT_EQ(file.exitCode, 0) << file.err;
        if (copied) {
            const auto copy =
                run("copy-db " + shellQuoted(fileFolder) + " --postgres " + shellQuoted(server.conninfo()));
            EXPECT_EQ(copy.exitCode, 0) << copy.err;
            EXPECT_NE(copy.err.find("\n  ORDERS: "), std::string::npos) << copy.err;
            std::filesystem::create_directories(serverFolder);
            testsupport::writeFile(serverFolder + "/vmdata.pg", server.conninfo() + "\n");
            return;
        }
        const auto onServer =
            run("demo-data " + shellQuoted(serverFolder) + " --postgres " + shellQuoted(server.conninfo()));
        EXPECT_EQ(onServer.exitCode, 0) << onServer.err;
    }

    reliability::ProgramOutput run(const std::string& arguments) const
    {
        return runShell(program() + " --program-dir " + shellQuoted(work.path()) + " " + arguments,
                        work.path());
    }
};

// The shop database line a run on a server starts with, and the folder a message names.
std::string withoutShopNames(const std::string& err, const std::string& folder)
{
    std::string out = std::regex_replace(err, std::regex("pricebook: shop database: [^\n]*\n"), "");
    for (std::size_t at = out.find(folder); at != std::string::npos; at = out.find(folder))
        out.replace(at, folder.size(), "SHOP");
    return out;
}

class ServerShopMade : public testing::TestWithParam<bool>
{
};

INSTANTIATE_TEST_SUITE_P(ServerShop, ServerShopMade, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CopiedFromTheFile" : "DemoData"; });

// The demo shop put on the server by demo-data, or copied there from the file by copy-db: every order
// prices to the byte as from the file, and a database with shop tables is not written over.
TEST_P(ServerShopMade, EveryDemoOrderPricesAlikeFromTheServerAndFromTheFile)
{
    if (testsupport::testServer().empty())
        GTEST_SKIP() << testsupport::noTestServerReason();
    TwoShops shops(GetParam());
    const std::string orders =
        shops.server.rows("SELECT \"ORDERNO\", \"PARTNO\" FROM \"ORDERS\" ORDER BY 1, 2");
    ASSERT_FALSE(orders.empty());
    int runs = 0;
    for (std::size_t start = 0; start < orders.size(); start = orders.find('\n', start) + 1) {
        const std::string line = orders.substr(start, orders.find('\n', start) - start);
        const std::string orderNo = line.substr(0, line.find('|'));
        const std::string arguments = " --order " + shellQuoted(orderNo) + " --part " +
                                      line.substr(line.find('|') + 1) + " --format json";
        SCOPED_TRACE(line);
        const auto file = shops.run("price " + shellQuoted(shops.fileFolder) + arguments);
        const auto server = shops.run("price " + shellQuoted(shops.serverFolder) + arguments);
        EXPECT_EQ(server.exitCode, file.exitCode) << server.err;
        EXPECT_TRUE(server.out == file.out) << "the JSON output differs";
        EXPECT_EQ(withoutShopNames(server.err, shops.serverFolder),
                  withoutShopNames(file.err, shops.fileFolder));
        EXPECT_NE(server.err.find("pricebook: shop database: the server "), std::string::npos) << server.err;
        ++runs;
    }
    EXPECT_GE(runs, 8);

    // A database with the shop's tables is not written over without --replace.
    const std::string before = shops.server.rows("SELECT count(*) FROM \"ORDERS\"");
    const std::string load = GetParam() ? "copy-db " + shellQuoted(shops.fileFolder) : std::string("demo-data");
    const auto again = shops.run(load + " --postgres " + shellQuoted(shops.server.conninfo()));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("already has shop tables"), std::string::npos) << again.err;
    shops.server.exec("DELETE FROM \"ORDERS\" WHERE \"ORDERNO\" = '24101'");
    const auto replaced = shops.run(load + " --postgres " + shellQuoted(shops.server.conninfo()) + " --replace");
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(shops.server.rows("SELECT count(*) FROM \"ORDERS\""), before);
}

// A shop brought over from another program keeps some key as a text in one table and as a number in
// another: the server's shop, copied from the file, prices every order as the file does.
TEST(ServerShop, AShopWhoseKeyColumnsDifferInTypeBetweenTablesPricesAsFromTheFile)
{
    if (testsupport::testServer().empty())
        GTEST_SKIP() << testsupport::noTestServerReason();
    const struct
    {
        const char* table;
        const char* column;
        const char* type;
    } cases[] = {
        {"STOCKMARKUP", "STOCKID", "TEXT"}, // STOCK's is a number; order 24106 has no stock
        {"ORDERS", "STOCKID", "TEXT"},      // and the order's is a text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " " + c.type);
        testsupport::TemporaryFolder work;
        testsupport::ServerDatabase server;
        const std::string file = work.path() + "/file", onServer = work.path() + "/server";
        const auto run = [&](const std::string& arguments) {
            return runShell(program() + " --program-dir " + shellQuoted(work.path()) + " " + arguments, work.path());
        };
        ASSERT_EQ(run("demo-data " + shellQuoted(file)).exitCode, 0);
        // The table made again with the column's type changed, its rows kept.
        const std::string database = file + "/vmdata.mdb";
        const std::string made = std::regex_replace(
            reliability::sqlite(database, "SELECT sql FROM sqlite_schema WHERE name = '" + std::string(c.table) + "'",
                                work.path()),
            std::regex("\\b" + std::string(c.column) + "\\s+\\w+"), std::string(c.column) + " " + c.type);
        const std::string columns = reliability::sqlite(
            database, "SELECT group_concat(name) FROM pragma_table_info('" + std::string(c.table) + "')", work.path());
        reliability::sqlite(database,
                            "ALTER TABLE " + std::string(c.table) + " RENAME TO OLD; " + made + "; INSERT INTO " +
                                c.table + " (" + columns.substr(0, columns.size() - 1) + ") SELECT " +
                                columns.substr(0, columns.size() - 1) + " FROM OLD; DROP TABLE OLD;",
                            work.path());
        ASSERT_EQ(run("copy-db " + shellQuoted(file) + " --postgres " + shellQuoted(server.conninfo())).exitCode, 0);
        std::filesystem::create_directories(onServer);
        testsupport::writeFile(onServer + "/vmdata.pg", server.conninfo() + "\n");
        const std::string orders = server.rows("SELECT \"ORDERNO\", \"PARTNO\" FROM \"ORDERS\" ORDER BY 1, 2");
        for (std::size_t start = 0; start < orders.size(); start = orders.find('\n', start) + 1) {
            const std::string line = orders.substr(start, orders.find('\n', start) - start);
            const std::string arguments = " --order " + shellQuoted(line.substr(0, line.find('|'))) + " --part " +
                                          line.substr(line.find('|') + 1) + " --format json";
            SCOPED_TRACE(line);
            const auto fromFile = run("price " + shellQuoted(file) + arguments);
            const auto fromServer = run("price " + shellQuoted(onServer) + arguments);
            EXPECT_EQ(fromServer.exitCode, fromFile.exitCode) << fromServer.err;
            EXPECT_TRUE(fromServer.out == fromFile.out) << fromServer.err;
        }
    }
}

// A connection file is one connection string without a password; anything else stops the run at once
// with a message naming the file and what is wrong, and never shows a secret of the string.
TEST(ServerShop, AConnectionFileThatCannotBeUsedIsNamedAndNothingIsPriced)
{
    testsupport::TemporaryFolder work;
    const std::string folder = work.path() + "/shop";
    ASSERT_EQ(runShell(program() + " demo-data " + shellQuoted(folder), work.path()).exitCode, 0);
    const std::string server = testsupport::testServer();
    const struct
    {
        std::string content;
        const char* says;
    } cases[] = {
        {"host=/nonexistent dbname=shop password=s3cret\n", "holds a password"},
        {"postgresql://counter:s3cret@localhost/shop\n", "holds a password"},
        {"# no connection string\n\n", "names no shop database server"},
        {"host='unterminated\n", "cannot be used: unterminated quoted string in connection info string."},
        {"host=/nonexistent dbname=shop foo=bar\n", "cannot be used: invalid connection option \"foo\"."},
        {"host=/nonexistent-socket-folder dbname=shop connect_timeout=2 sslpassword=s3cret\n",
         "Cannot reach the shop database server"},
        {server + " dbname=no_such_shop sslpassword=s3cret\n", "has no database 'no_such_shop'"},
        {server + " user=no_such_counter\n", "knows no user 'no_such_counter'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        if (c.content.rfind(" ", 0) == 0)
            continue; // no test server
        testsupport::writeFile(folder + "/vmdata.pg", c.content);
        const auto run =
            runShell(program() + " price " + shellQuoted(folder) + " --order 24101", work.path());
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("pricebook: shop database: pricebook:"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("\\x0a"), std::string::npos) << run.err;
    }
    // The SQL console serves files only, and says so for a folder whose shop database is on a server.
    testsupport::writeFile(folder + "/vmdata.pg", "host=/nonexistent dbname=shop\n");
    for (const std::string& given : {shellQuoted(folder), "--data " + shellQuoted(folder)}) {
        const auto sql = runShell(program() + " sql " + given + " 'SELECT 1'", work.path());
        EXPECT_EQ(sql.exitCode, 3) << sql.err;
        EXPECT_EQ(sql.out, "");
        EXPECT_NE(sql.err.find("works on a shop database file"), std::string::npos) << sql.err;
    }
}

// A server that takes the connection and never answers (here a listening socket nobody serves) is given up
// within ten seconds whatever the connection string says, and Ctrl-C ends the wait at once.
TEST(ServerShop, ASilentServerIsGivenUpWithinTenSecondsAndCtrlCEndsTheWaitAtOnce)
{
    testsupport::TemporaryFolder work;
    const std::string folder = work.path() + "/shop";
    ASSERT_EQ(runShell(program() + " demo-data " + shellQuoted(folder), work.path()).exitCode, 0);
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    testsupport::writeFile(folder + "/vmdata.pg", "host=127.0.0.1 port=" + std::to_string(ntohs(address.sin_port)) +
                                                      " dbname=shop connect_timeout=0\n");
    const struct
    {
        const char* then;
        long atMostMs;
        const char* says;
    } cases[] = {
        {"", 12000, "Cannot reach the shop database server"},
        {"sleep 1; kill -INT $run; ", 1000 + 1000, "cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        const std::string out = work.path() + "/run.txt";
        const std::string script = program() + " price " + shellQuoted(folder) + " --order 24101 >" + shellQuoted(out) +
                                   " 2>" + shellQuoted(out + ".err") + " & run=$!; start=$(date +%s%N); " + c.then +
                                   "wait $run; code=$?; end=$(date +%s%N); echo $code $(( (end - start) / 1000000 ))";
        const auto run = runShell("bash -c " + shellQuoted(script), work.path());
        int code = -1;
        long elapsedMs = -1;
        ASSERT_EQ(std::sscanf(run.out.c_str(), "%d %ld", &code, &elapsedMs), 2) << run.out << run.err;
        const std::string err = testsupport::readFile(out + ".err");
        EXPECT_LE(elapsedMs, c.atMostMs) << err;
        EXPECT_NE(code, 0) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    ::close(listener);
}

// What a run must leave as it was on the server: every order's key, press quantity and description.
constexpr const char* kServerOrderState =
    "SELECT pricebook_rowid, \"ORDERNO\", \"PRESSQTY\", \"DESCRIPTION\" FROM \"ORDERS\" ORDER BY 1";

// The shell command of one run on the server's data folder, its lines into `out`.
std::string priceCommand(const TwoShops& shops, const std::string& arguments, const std::string& out)
{
    return program() + " --program-dir " + shellQuoted(shops.work.path()) + " price " +
           shellQuoted(shops.serverFolder) + " " + arguments + " >" + shellQuoted(out) + " 2>" +
           shellQuoted(out + ".err");
}

int shell(const TwoShops& shops, const std::string& script)
{
    return runShell("bash -c " + shellQuoted(script), shops.work.path()).exitCode;
}

// Four counters pricing at once, two of them the same order: each gets exactly the lines of a lone run,
// and the orders stay as they were.
void expectFourRunsAtOnceGiveTheLinesOfALoneRun(const TwoShops& shops, int attempts)
{
    const std::string orders[] = {"--order 24101 --schedule 100,10,1500,50,4000,250,8000",
                                  "--order 24102 --schedule 100,10,1500,50,4000,250,8000"};
    std::string lone[2];
    for (int k = 0; k < 2; ++k) {
        const auto run = shops.run("price " + shellQuoted(shops.serverFolder) + " " + orders[k]);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        lone[k] = run.out;
    }
    const std::string before = shops.server.rows(kServerOrderState);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        std::string script;
        for (int r = 0; r < 4; ++r)
            script +=
                priceCommand(shops, orders[r % 2], shops.work.path() + "/" + std::to_string(r) + ".txt") +
                " & pid" + std::to_string(r) + "=$!; sleep 0.0" + std::to_string((attempt * 3 + r) % 5) +
                "; ";
        script += "wait $pid0 && wait $pid1 && wait $pid2 && wait $pid3";
        EXPECT_EQ(shell(shops, script), 0);
        for (int r = 0; r < 4; ++r) {
            const std::string out = shops.work.path() + "/" + std::to_string(r) + ".txt";
            EXPECT_TRUE(testsupport::readFile(out) == lone[r % 2])
                << "run " << r << ": " << testsupport::readFile(out + ".err");
        }
        EXPECT_EQ(shops.server.rows(kServerOrderState), before);
    }
}

TEST(ServerShop, FourRunsAtOnceEachGiveTheLinesOfALoneRun)
{
    if (testsupport::testServer().empty())
        GTEST_SKIP() << testsupport::noTestServerReason();
    expectFourRunsAtOnceGiveTheLinesOfALoneRun(TwoShops(), 3);
}

// Settings of the database and of the connection string change nothing: a search path that puts the
// session's temporary tables after the shop's sends no write to the shop's rows (each run's go to its private
// copy of the order), and dates and numbers read the same whatever DateStyle and extra_float_digits say.
TEST(ServerShop, TheDatabasesAndTheConnectionStringsSettingsChangeNothing)
{
    if (testsupport::testServer().empty())
        GTEST_SKIP() << testsupport::noTestServerReason();
    TwoShops shops;
    shops.server.exec("ALTER DATABASE " + shops.server.name() +
                      " SET search_path = public, pg_temp; ALTER DATABASE " + shops.server.name() +
                      " SET extra_float_digits = -3");
    testsupport::writeFile(shops.serverFolder + "/vmdata.pg",
                           shops.server.conninfo() +
                               " options='-c search_path=public,pg_temp -c DateStyle=SQL,DMY'\n");
    const std::string json = " --order 24101 --format json";
    const auto fromFile = shops.run("price " + shellQuoted(shops.fileFolder) + json);
    const auto fromServer = shops.run("price " + shellQuoted(shops.serverFolder) + json);
    EXPECT_EQ(fromServer.exitCode, 0) << fromServer.err;
    EXPECT_TRUE(fromServer.out == fromFile.out) << fromServer.out;
    expectFourRunsAtOnceGiveTheLinesOfALoneRun(shops, 2);
}

// A run killed at any moment leaves the server's rows as they were; a run whose connection the server
// drops in the middle stops, says so, and leaves them as they were too.
TEST(ServerShop, AKilledRunOrALostConnectionLeavesTheOrdersAsTheyWere)
{
    if (testsupport::testServer().empty())
        GTEST_SKIP() << testsupport::noTestServerReason();
    TwoShops shops;
    const std::string longRun = "--order 24101 --schedule 1,1,1000,1,2000,1,3000";
    ASSERT_EQ(shops.run("price " + shellQuoted(shops.serverFolder) + " --order 24101 --qty 100").exitCode, 0);
    const std::string before = shops.server.rows(kServerOrderState);
    const std::string out = shops.work.path() + "/run.txt";
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const std::string delay = "0." + std::to_string(1 + attempt % 4) + std::to_string(attempt);
        EXPECT_EQ(shell(shops, priceCommand(shops, longRun, out) + " & victim=$!; sleep " + delay +
                                   "; kill -9 $victim; wait $victim; true"),
                  0);
        EXPECT_EQ(shops.server.rows(kServerOrderState), before);
    }

    const std::string dropConnection = "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                       "application_name = 'pricebook' AND datname = current_database()";
    EXPECT_NE(shell(shops, priceCommand(shops, longRun, out) + " & run=$!; sleep 0.5; psql " +
                               shellQuoted(shops.server.conninfo()) + " -qAtc " +
                               shellQuoted(dropConnection) + " >/dev/null; wait $run"),
              0);
    const std::string err = testsupport::readFile(out + ".err");
    EXPECT_NE(err.find("The connection to the shop's database"), std::string::npos) << err;
    EXPECT_NE(err.find("was lost"), std::string::npos) << err;
    EXPECT_EQ(shops.server.rows(kServerOrderState), before);
}

// An Access shop straight onto the server: the same tables and rows as its import into a file.
TEST(ServerShop, AnAccessShopIsImportedOntoTheServerAsIntoAFile)
{
    if (testsupport::testServer().empty())
        GTEST_SKIP() << testsupport::noTestServerReason();
    testsupport::TemporaryFolder work;
    testsupport::ServerDatabase server;
    const std::string access = std::string(FIXTURES_DIR) + "/access/testV1997.mdb";
    const auto file = runShell(program() + " import-mdb " + shellQuoted(access) + " " + shellQuoted(work.path() + "/shop"),
                               work.path());
    ASSERT_EQ(file.exitCode, 0) << file.err;
    const auto onServer = runShell(
        program() + " import-mdb " + shellQuoted(access) + " --postgres " + shellQuoted(server.conninfo()), work.path());
    ASSERT_EQ(onServer.exitCode, 0) << onServer.err;
    EXPECT_NE(onServer.err.find("on the server"), std::string::npos) << onServer.err;

    const std::string database = work.path() + "/shop/vmdata.mdb";
    const std::string tables = reliability::sqlite(
        database, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY 1", work.path());
    int count = 0;
    for (std::size_t start = 0; start < tables.size(); start = tables.find('\n', start) + 1, ++count) {
        const std::string table = tables.substr(start, tables.find('\n', start) - start);
        EXPECT_EQ(server.rows("SELECT count(*) FROM \"" + table + "\""),
                  reliability::sqlite(database, "SELECT count(*) FROM \"" + table + "\"", work.path()))
            << table;
    }
    EXPECT_GT(count, 19) << "the shop's tables and the Access file's own";
}

// Another program holding the order's row, or the whole table, locked on the server stops the run at its
// start, after one busy timeout, with the same plain message as a busy file; nothing is printed or changed.
TEST(ServerShop, ALockedOrderStopsTheRunAtOnceWithThePlainMessage)
{
    if (testsupport::testServer().empty())
        GTEST_SKIP() << testsupport::noTestServerReason();
    TwoShops shops;
    const std::string before = shops.server.rows(kServerOrderState);
    const std::string holder = shops.work.path() + "/holder.pid";
    for (const char* lock : {"UPDATE \"ORDERS\" SET \"PRESSQTY\" = \"PRESSQTY\";", "LOCK TABLE \"ORDERS\";"}) {
        SCOPED_TRACE(lock);
        ASSERT_EQ(shell(shops, "(echo 'BEGIN; " + std::string(lock) + "'; echo $BASHPID > " + shellQuoted(holder) +
                                   "; exec sleep 30) | psql -q " + shellQuoted(shops.server.conninfo()) +
                                   " >/dev/null 2>&1 & sleep 0.5"),
                  0);
        const auto run = shops.run("price " + shellQuoted(shops.serverFolder) + " --order 24101");
        shell(shops, "kill $(cat " + shellQuoted(holder) + "); sleep 0.2");
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(withoutShopNames(run.err, shops.serverFolder),
                  std::string("pricebook: ") + pricing::kShopDatabaseBusyMessage + "\n");
        EXPECT_EQ(shops.server.rows(kServerOrderState), before);
    }
}

// An order table another program made, without the column that keeps its rows' order, is named with the
// remedy, and the remedy works.
TEST(ServerShop, AnOrderTableWithoutItsRowKeyIsNamedWithTheRemedy)
{
    if (testsupport::testServer().empty())
        GTEST_SKIP() << testsupport::noTestServerReason();
    TwoShops shops;
    shops.server.exec("ALTER TABLE \"ORDERS\" DROP COLUMN pricebook_rowid");
    const auto refused = shops.run("price " + shellQuoted(shops.serverFolder) + " --order 24101");
    EXPECT_EQ(refused.exitCode, 3) << refused.err;
    const std::size_t remedy = refused.err.find("ALTER TABLE ");
    ASSERT_NE(remedy, std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("The table 'ORDERS' of the shop's database"), std::string::npos) << refused.err;
    shops.server.exec(refused.err.substr(remedy, refused.err.find(')', remedy) - remedy));
    EXPECT_EQ(shops.run("price " + shellQuoted(shops.serverFolder) + " --order 24101").exitCode, 0);
}

// A server process that stops answering in the middle of a run (SIGSTOP) never hangs the counter: the run
// gives the server up after its limit with the plain lost-connection message, and Ctrl-C meanwhile ends it
// within a second. The orders stay as they were.
TEST(ServerShop, AServerThatStopsAnsweringMidRunEndsTheRunWithinItsLimitAndCtrlCEndsItAtOnce)
{
    if (testsupport::testServer().empty())
        GTEST_SKIP() << testsupport::noTestServerReason();
    TwoShops shops;
    const std::string longRun = "--order 24101 --schedule 1,1,4000,1,8000,1,12000";
    const std::string before = shops.server.rows(kServerOrderState);
    const std::string out = shops.work.path() + "/run.txt";
    const std::string backends = "psql " + shellQuoted(shops.server.conninfo()) +
                                 " -qAtc \"SELECT pid FROM pg_stat_activity WHERE application_name = 'pricebook' "
                                 "AND datname = current_database()\"";
    const struct
    {
        const char* then; // what is done to the run once its server process is stopped
        int atMostMs;
    } cases[] = {
        {"", 45000},
        {"sleep 1; kill -INT $run; ", 1000 + 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        const std::string script = priceCommand(shops, longRun, out) + " & run=$!; sleep 0.5; pids=$(" + backends +
                                   "); kill -STOP $pids; " + c.then +
                                   "start=$(date +%s%N); wait $run; code=$?; end=$(date +%s%N); kill -CONT $pids; "
                                   "echo $code $(( (end - start) / 1000000 ))";
        const auto run = runShell("bash -c " + shellQuoted(script), shops.work.path());
        int code = -1;
        long elapsedMs = -1;
        ASSERT_EQ(std::sscanf(run.out.c_str(), "%d %ld", &code, &elapsedMs), 2) << run.out << run.err;
        const std::string err = testsupport::readFile(out + ".err");
        EXPECT_LE(elapsedMs, c.atMostMs) << err;
        if (*c.then) {
            EXPECT_NE(code, 0) << err;
            EXPECT_NE(err.find("cancelled"), std::string::npos) << err;
        } else {
            EXPECT_EQ(code, 3) << err;
            EXPECT_NE(err.find("The connection to the shop's database"), std::string::npos) << err;
            EXPECT_NE(err.find("was lost"), std::string::npos) << err;
        }
        EXPECT_EQ(shops.server.rows(kServerOrderState), before);
    }
}

} // namespace
