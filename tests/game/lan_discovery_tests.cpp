// LAN discovery: the datagrams as untrusted input, and hosts on loopback
// answering one broadcast query.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>

#include "game/online/lan_games.h"
#include "platform/net/lan_discovery.h"

namespace {

LanGame Sample() {
  LanGame g;
  g.port = 27960;
  g.hostName = "Den PC";
  g.styleName = "Rally.cfg";
  g.players = 2;
  g.freePlaces = 2;
  return g;
}

TEST(LanDiscovery, AnswerReadsBackAndQueryIsKnown) {
  const std::vector<uint8_t> bytes = EncodeLanAnswer(Sample());
  LanGame back;
  back.address = "10.0.0.5";
  std::string error;
  ASSERT_TRUE(DecodeLanAnswer(bytes.data(), bytes.size(), back, error)) << error;
  EXPECT_EQ(EncodeLanAnswer(back), bytes);
  EXPECT_EQ(back.address, "10.0.0.5");
  EXPECT_EQ(LanGameLine(back), "Den PC  Rally  2 FREE");
  const std::vector<uint8_t> query = EncodeLanQuery();
  EXPECT_TRUE(IsLanQuery(query.data(), query.size()));
  EXPECT_FALSE(IsLanQuery(bytes.data(), bytes.size()));
  std::vector<uint8_t> other = query;
  other[4] = kLanVersion + 1;
  EXPECT_FALSE(IsLanQuery(other.data(), other.size()));
}

// Each kind of damage is refused and named.
TEST(LanDiscovery, DamagedAnswersAreRefusedWithTheField) {
  const std::vector<uint8_t> good = EncodeLanAnswer(Sample());
  struct Case {
    size_t at;
    int value;  // -1: the datagram ends before `at`; -2: a byte more at the end
    const char* field;
  };
  const Case cases[] = {
      {0, 'X', "header"},         {4, kLanVersion + 1, "version"}, {6, -1, "too short"},
      {5, 0, nullptr},            {7, 5, "players"},                {8, 3, "free places"},
      {9, 200, "host name"},      {10, 1, "host name"},             {good.size() - 1, 0x7F, "GameStyle name"},
      {good.size(), -2, "bytes after"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    if (c.value == -1)
      bad.resize(c.at);
    else if (c.value == -2)
      bad.push_back(0);
    else
      bad[c.at] = static_cast<uint8_t>(c.value);
    if (c.at == 5 && c.value == 0) bad[6] = 0;  // port 0
    LanGame g;
    std::string error;
    EXPECT_FALSE(DecodeLanAnswer(bad.data(), bad.size(), g, error)) << c.at;
    EXPECT_FALSE(error.empty()) << c.at;
    if (c.field) {
      EXPECT_NE(error.find(c.field), std::string::npos) << c.at << ": " << error;
    }
  }
}

// A host heard through loopback and its LAN address is listed once, at the
// LAN address; another host of the same name on another port is another game.
TEST(LanDiscovery, JoinListHasEachHostOnce) {
  std::vector<LanGame> games;
  LanGame a = Sample();
  a.address = "127.0.0.1";
  AddLanGame(games, a);
  a.address = "192.168.1.20";
  AddLanGame(games, a);
  a.address = "127.0.0.1";
  AddLanGame(games, a);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].address, "192.168.1.20");
  for (int i = 1; i < 20; ++i) {
    a.port = static_cast<uint16_t>(27960 + i);
    AddLanGame(games, a);
  }
  EXPECT_EQ(games.size(), kMostLanGames);
}

// Two hosts of this machine share a port; one query reaches both and each answers.
TEST(LanDiscovery, TwoHostsOnLoopbackAnswerOneQuery) {
  std::mt19937 pick(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const int port = 40000 + static_cast<int>(pick() % 20000);
  std::unique_ptr<LanDiscovery> hosts[2] = {CreateLanDiscovery(), CreateLanDiscovery()};
  std::string error;
  for (auto& h : hosts) ASSERT_TRUE(h->Listen(port, error)) << error;
  std::unique_ptr<LanDiscovery> joiner = CreateLanDiscovery();
  ASSERT_TRUE(joiner->OpenForQueries(error)) << error;
  joiner->Broadcast(EncodeLanQuery(), port);
  int answered = 0;
  for (int i = 0; i < 2; ++i) {
    Datagram q;
    if (!hosts[i]->Receive(q, 2000)) continue;
    ASSERT_TRUE(IsLanQuery(q.data.data(), q.data.size()));
    LanGame game = Sample();
    game.port = static_cast<uint16_t>(27960 + i);
    hosts[i]->Reply(q, EncodeLanAnswer(game));
    ++answered;
    while (hosts[i]->Receive(q, 0)) {}  // the same query through another broadcast address
  }
  if (answered == 0) GTEST_SKIP() << "this machine's loopback carries no broadcast";
  EXPECT_EQ(answered, 2);
  std::set<int> ports;
  Datagram a;
  for (int i = 0; i < 8 && joiner->Receive(a, 2000); ++i) {
    LanGame game;
    game.address = a.fromAddress;
    ASSERT_TRUE(DecodeLanAnswer(a.data.data(), a.data.size(), game, error)) << error;
    ports.insert(game.port);
    if (ports.size() == 2) break;
  }
  EXPECT_EQ(ports, (std::set<int>{27960, 27961}));
}

}  // namespace
