// Junk: the tree reader and its failures, the shipped trees, waves, splitting, motion and drawing.
#include <cmath>

#include "common/data_error.h"
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

namespace {

// One .Junk file: N, the vertices, then fields 3 to 13.
std::string JunkFile(const std::string& vertices, int lastVertex, const std::string& offset, int colourFlag,
                     const std::string& scale, const std::string& next, const std::string& parent, int points = 10,
                     const std::string& chance = "1", const std::string& hitPoints = "20") {
  // One field per CRLF line: last vertex index, vertices, a quoted description, a fixed 7, spawn
  // offset, colour flag, scale, next file, parent, points, appear chance and hit points.
  return std::to_string(lastVertex) + "\r\n" + vertices + "\r\n\"a piece, described\"\r\n7\r\n" + offset + "\r\n" +
         std::to_string(colourFlag) + "\r\n" + scale + "\r\n" + next + "\r\n" + parent + "\r\n" +
         std::to_string(points) + "\r\n" + chance + "\r\n" + hitPoints + "\r\n";
}

// Four corners of a 20-unit square around the origin; with N = 3 the loader appends a closing copy
// of the first corner.
const char* kSquare = "-10,-10, 10,-10, 10,10, -10,10";

struct JunkFolderWindow : TestWindow {
  JunkFolderWindow() : TestWindow(false, 1024, 768) {
    g.settings.themes.themeFolders = {"", "Neon"};
    // Each line is R, G, B, packed as R | G << 8 | B << 16 into junkColour1 and junkColour2.
    folder.Write("Junk/colors.txt", "10, 20, 30\r\n255,0,128\r\n");
  }
  void Write(const std::string& name, const std::string& text) { folder.Write("Junk/" + name, text); }
};

// A window with a play area and a small hand-made junk table (square outlines).
struct FieldWindow : TestWindow {
  // Speed cap 0.2 and nonzero startingJunk, because with startingJunk 0 junk neither moves nor
  // draws.
  FieldWindow() : TestWindow(false, 1024, 768) {
    ComputePlayArea(g);
    g.gfx.junkSpeedCap = 0.2f;
    g.settings.style.maxJunk = 129;
    g.settings.style.startingJunk = 4;
    g.world.junkColour1 = 0x00FF00;
    g.world.junkColour2 = 0x0000FF;
  }
  // Adds a type; a root names itself (parent -1), returns its index.
  int AddType(int parent, int half, int32_t points = 10, float hitPoints = 20, float chance = 1, int flag = 1,
              float offX = 0, float offY = 0) {
    World& w = g.world;
    JunkType t;
    // Five points with the last repeating the first, so closeIndex 4 points at the closing copy.
    const CanvasPoint square[5] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}, {-half, -half}};
    std::copy(square, square + 5, t.vertices);
    t.closeIndex = 4;
    // Half the diagonal plus 2: half 10 gives about 16.14.
    t.radius = static_cast<float>(half) * std::sqrt(2.0f) + 2;
    const int index = static_cast<int>(w.junkTypes.size());
    // A root's parentType is its own index, as the loader gives roots.
    t.parentType = static_cast<int16_t>(parent < 0 ? index : parent);
    t.points = points;
    t.hitPoints = hitPoints;
    t.appearChance = chance;
    t.colourFlag = static_cast<int16_t>(flag);
    t.spawnOffsetX = offX;
    t.spawnOffsetY = offY;
    w.junkTypes.push_back(t);
    // lastJunkType and lastJunkTree are inclusive last indices, kept in step with the vectors.
    w.lastJunkType = static_cast<int16_t>(index);
    if (parent < 0) {
      w.junkTreeRoots.push_back(static_cast<int16_t>(index));
      w.lastJunkTree = static_cast<int16_t>(w.junkTreeRoots.size() - 1);
    }
    return index;
  }
  // Builds an active piece straight into a slot without spawning, then sets its box and screen
  // outline so it can be hit-tested and drawn at once.
  JunkPiece& Piece(int slot, int type, float x, float y) {
    JunkPiece& j = g.world.junk[slot];
    const JunkType& t = g.world.junkTypes[type];
    j.active = -1;
    j.type = static_cast<int16_t>(type);
    j.closeIndex = t.closeIndex;
    std::copy(t.vertices, t.vertices + t.closeIndex + 1, j.modelPoints);
    j.radius = t.radius;
    j.hitPoints = t.hitPoints;
    j.x = x, j.y = y;
    SetJunkBox(j);
    PlaceJunkOutline(j);
    return j;
  }
  int Active() const { return CountActiveJunk(g); }
};

float Speed(const JunkPiece& j) { return std::hypot(j.vx, j.vy); }

}  // namespace

TEST(JunkTypes, ReadsATreeInChainOrderWithScaleParentsAndColours) {
  JunkFolderWindow t;
  // Root scaled by 1.5: 5 * 1.5 = 7.5 rounds to 8, -3 * 1.5 = -4.5 to -4 (halves to even).
  t.Write("_Rock.Junk", JunkFile("5,-3, 10,0, 0,10", 2, "4, -2", 1, "1.5", "Mid.Junk", "0", 5, "0.75", "90"));
  t.Write("Mid.Junk", JunkFile(kSquare, 3, "0, 0", 1, "1", "Small.Junk", "0"));
  t.Write("Small.Junk", JunkFile(kSquare, 3, "0, 0", 0, "1", "Odd.Junk", "1", 40));
  t.Write("Odd.Junk", JunkFile(kSquare, 3, "0, 0", 0, "1", "-none-", "-3"));  // negative: the root
  t.Write("_Single.Junk", JunkFile(kSquare, 3, "0, 0", 1, "1", "-none-", "9"));  // names no record of its tree
  t.Write("NotARoot.Junk", JunkFile(kSquare, 3, "0, 0", 1, "1", "-none-", "0"));
  LoadJunk(t.g);
  const World& w = t.g.world;
  EXPECT_EQ(w.junkColour1, 10 | 20 << 8 | 30 << 16);
  EXPECT_EQ(w.junkColour2, 255 | 128 << 16);
  // Four records chained from _Rock plus _Single; NotARoot.Junk is never read because no root
  // starts with it and no chain names it.
  ASSERT_EQ(w.lastJunkType, 4);
  ASSERT_EQ(w.lastJunkTree, 1);
  EXPECT_EQ(w.junkTreeRoots, (std::vector<int16_t>{0, 4}));  // listing order: _Rock before _Single
  EXPECT_EQ(w.junkTypes[0].treeSize, 4);
  EXPECT_EQ(w.junkTypes[4].treeSize, 1);
  const JunkType& root = w.junkTypes[0];
  EXPECT_EQ(root.closeIndex, 3);
  EXPECT_EQ(root.vertices[0].x, 8);
  EXPECT_EQ(root.vertices[0].y, -4);
  // 10 * 1.5 = 15.
  EXPECT_EQ(root.vertices[1].x, 15);
  EXPECT_EQ(root.vertices[3].x, root.vertices[0].x);  // closing copy
  EXPECT_EQ(root.vertices[3].y, root.vertices[0].y);
  // The farthest scaled vertex is 15 from the origin, plus the margin of 2.
  EXPECT_FLOAT_EQ(root.radius, 15 + 2);
  // The offset 4, -2 is scaled by 1.5 too.
  EXPECT_FLOAT_EQ(root.spawnOffsetX, 6);
  EXPECT_FLOAT_EQ(root.spawnOffsetY, -3);
  EXPECT_EQ(root.points, 5);
  EXPECT_FLOAT_EQ(root.appearChance, 0.75f);
  EXPECT_FLOAT_EQ(root.hitPoints, 90);
  EXPECT_EQ(root.parentType, 0);
  EXPECT_EQ(w.junkTypes[1].parentType, 0);
  // The parent field is added to the tree's root index: Mid 0 + 0, Small 0 + 1, Odd negative gives
  // the root, _Single 4 + 9 = 13 with no check.
  EXPECT_EQ(w.junkTypes[2].parentType, 1);
  EXPECT_EQ(w.junkTypes[3].parentType, 0);
  EXPECT_EQ(w.junkTypes[4].parentType, 4 + 9);
  EXPECT_EQ(w.junkTypes[2].points, 40);
  EXPECT_EQ(w.junkFolder, t.folder / "Junk");
  EXPECT_TRUE(t.platform->messageBoxes.empty());
}

TEST(JunkTypes, SelfReferenceAndLoopsEndTheTreeWithAMessage) {
  JunkFolderWindow t;
  t.Write("_A.Junk", JunkFile(kSquare, 3, "0,0", 1, "1", "Self.Junk", "0"));
  // Its next file names itself.
  t.Write("Self.Junk", JunkFile(kSquare, 3, "0,0", 1, "1", "Self.Junk", "0"));
  t.Write("_B.Junk", JunkFile(kSquare, 3, "0,0", 1, "1", "Ping.Junk", "0"));
  t.Write("Ping.Junk", JunkFile(kSquare, 3, "0,0", 1, "1", "Pong.Junk", "0"));
  t.Write("Pong.Junk", JunkFile(kSquare, 3, "0,0", 1, "1", "Ping.Junk", "0"));
  t.Write("_C.Junk", JunkFile(kSquare, 3, "0,0", 1, "1", "-none-", "0"));
  LoadJunk(t.g);
  const World& w = t.g.world;
  ASSERT_EQ(w.lastJunkTree, 2);
  EXPECT_EQ(w.junkTypes[0].treeSize, 2);    // _A and Self.Junk, read once
  // 301 is _B plus 300 Ping/Pong records; _A and Self fill indices 0 and 1, _B starts at 2, so _C
  // lands at 2 + 301 = 303.
  EXPECT_EQ(w.junkTypes[2].treeSize, 301);  // _B, then Ping/Pong until the limit
  EXPECT_EQ(w.junkTreeRoots[2], 303);       // loading went on with _C
  EXPECT_EQ(w.lastJunkType, 303);
  ASSERT_EQ(t.platform->messageBoxes.size(), 2u);
  const std::string& self = t.platform->messageBoxes[0];
  // The message lines are separated by bare carriage returns.
  EXPECT_NE(self.find("Junk file references itself. The offender is:\r\r"), std::string::npos);
  EXPECT_NE(self.find("Self.Junk\r\rUntil you fix this, this rock will be the end of its tree...\r... and you will "
                      "continue to see this annoying message."),
            std::string::npos);
  const std::string& loop = t.platform->messageBoxes[1];
  EXPECT_NE(loop.find("Over 300 pieces of junk read in this tree ("), std::string::npos);
  EXPECT_NE(loop.find(") so far!\rPlease check Junk file 'next file pointer' to be sure there's not a feedback "
                      "loop."),
            std::string::npos);
}

TEST(JunkTypes, BadFilesThrowNamingTheFile) {
  const struct {
    const char* what;
    std::string root;
    int error;
  } cases[] = {
      {"short", "3\r\n-10,-10, 10,-10, 10,10, -10,10\r\n\"x\"\r\n1\r\n", kErrorPastEndOfFile},
      {"not a number", JunkFile(kSquare, 3, "0, zero", 1, "1", "-none-", "0"), kErrorTypeMismatch},
      {"missing chained file", JunkFile(kSquare, 3, "0,0", 1, "1", "Gone.Junk", "0"), kErrorFileNotFound},
      {"N above 99", JunkFile(kSquare, 100, "0,0", 1, "1", "-none-", "0"), kErrorOverflow},
      {"negative N", JunkFile(kSquare, -1, "0,0", 1, "1", "-none-", "0"), kErrorOverflow},
  };
  for (const auto& c : cases) {
    JunkFolderWindow t;
    t.Write("_Bad.Junk", c.root);
    try {
      LoadJunk(t.g);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.number, c.error) << c.what;
      // A missing chained file is named itself; other errors name the root file being read.
      EXPECT_NE(std::string(e.what()).find(c.error == kErrorFileNotFound ? "Gone.Junk" : "_Bad.Junk"),
                std::string::npos)
          << c.what << ": " << e.what();
    }
  }
  // A missing colour file is a start-up error too.
  TestWindow bare(false);
  // The bare window has no Junk/colors.txt.
  EXPECT_THROW(LoadJunk(bare.g), DataError);
}

TEST(JunkTypes, MoreRecordsThanTheTableHoldsIsAnError) {
  JunkFolderWindow t;
  t.Write("Ping.Junk", JunkFile(kSquare, 3, "0,0", 1, "1", "Pong.Junk", "0"));
  t.Write("Pong.Junk", JunkFile(kSquare, 3, "0,0", 1, "1", "Ping.Junk", "0"));
  // Each tree stops at 301 records, so this many trees need more than kMaxJunkTypes records.
  const int trees = kMaxJunkTypes / 301 + 1;
  for (int i = 0; i < trees; ++i)
    t.Write("_T" + std::to_string(100 + i) + ".Junk", JunkFile(kSquare, 3, "0,0", 1, "1", "Ping.Junk", "0"));
  try {
    LoadJunk(t.g);
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_EQ(e.number, kErrorOverflow);
    EXPECT_NE(std::string(e.what()).find("P"), std::string::npos) << e.what();  // Ping or Pong
  }
  // The table is filled to exactly its capacity before the error is thrown.
  EXPECT_EQ(t.g.world.junkTypes.size(), static_cast<size_t>(kMaxJunkTypes));
}

TEST(JunkTypes, NoJunkEndsTheProgram) {
  JunkFolderWindow t;
  t.Write("NotARoot.Junk", JunkFile(kSquare, 3, "0,0", 1, "1", "-none-", "0"));
  // With no root file the loader ends the program instead of throwing DataError.
  EXPECT_THROW(LoadJunk(t.g), ProgramExit);
}

// Neon has its own Junk folder; Blue has a zarvo.ini but no Junk, so the program folder's junk is
// used; the points, 77 or 10, tell which was read.
TEST(JunkTypes, AThemeWithoutJunkUsesTheProgramJunk) {
  JunkFolderWindow t;
  t.Write("_Rock.Junk", JunkFile(kSquare, 3, "0,0", 1, "1", "-none-", "0"));
  t.folder.Write("Neon/Junk/_Ice.Junk", JunkFile(kSquare, 3, "0,0", 1, "1", "-none-", "0", 77));
  t.folder.Write("Blue/zarvo.ini", "");
  t.g.settings.themes.themeFolders = {"", "Neon", "Blue"};
  t.g.settings.themes.themeIndex = 1;
  LoadJunk(t.g);
  EXPECT_EQ(t.g.world.junkTypes[0].points, 77);
  t.g.settings.themes.themeIndex = 2;
  LoadJunk(t.g);
  EXPECT_EQ(t.g.world.junkTypes[0].points, 10);
  // Reloading replaces the table rather than adding to it.
  EXPECT_EQ(t.g.world.lastJunkType, 0);
}

// The shipped trees: enough variety, and every generation smaller, weaker and worth more.
TEST(JunkTypes, ShippedTreesMakeACurveOfDifficulty) {
  TestWindow t;
  t.g.settings.themes.themeFolders = {""};
  LoadJunk(t.g);
  const World& w = t.g.world;
  ASSERT_GE(w.lastJunkTree, 4);
  EXPECT_TRUE(t.platform->messageBoxes.empty());
  for (int tree = 0; tree <= w.lastJunkTree; ++tree) {
    const int root = w.junkTreeRoots[tree];
    const JunkType& r = w.junkTypes[root];
    EXPECT_GT(r.appearChance, 0) << tree;
    EXPECT_GE(r.radius, 120) << tree;
    EXPECT_LE(r.radius, 170) << tree;
    int deepest = 0;
    // A tree's types are contiguous: the root, then treeSize - 1 descendants.
    for (int i = root + 1; i < root + r.treeSize; ++i) {
      const JunkType& c = w.junkTypes[i];
      const JunkType& p = w.junkTypes[c.parentType];
      ASSERT_GE(c.parentType, root);
      ASSERT_LT(c.parentType, i) << "a parent comes before its children";
      EXPECT_LT(c.radius, p.radius) << tree << " piece " << i - root;
      EXPECT_LT(c.hitPoints, p.hitPoints) << tree << " piece " << i - root;
      EXPECT_GT(c.points, p.points) << tree << " piece " << i - root;
      int depth = 1;
      // Counts generations by walking parents up to the root.
      for (int a = c.parentType; a != root; a = w.junkTypes[a].parentType) ++depth;
      deepest = std::max(deepest, depth);
    }
    EXPECT_GE(deepest, 2) << tree;
    EXPECT_LE(deepest, 3) << tree;
  }
}

TEST(JunkField, ResetPutsEverySlotOutOfPlayOnAnEdge) {
  FieldWindow t;
  const PlayArea& a = t.g.area;
  const float cap = t.g.gfx.junkSpeedCap;
  t.g.world.junk[5].active = -1;
  t.g.world.junk[5].drawn = -1;
  for (int16_t level : {0, 11}) {
    t.g.world.level = level;
    ResetJunkField(t.g);
    // At level 0 each velocity component is capped at the cap divided by 2.1; at later levels only
    // the overall speed is capped.
    const float divisor = level == 0 ? 2.1f : 1.0f;
    for (const JunkPiece& j : t.g.world.junk) {
      EXPECT_FALSE(j.active);
      const bool onSide = j.x == a.playLeft || j.x == a.playRight;
      const bool onTopOrBottom = j.y == a.playTop || j.y == a.playBottom;
      EXPECT_TRUE(onSide || onTopOrBottom);
      EXPECT_LE(std::fabs(j.vx), cap / divisor + 1e-6f);
      EXPECT_LE(std::fabs(j.vy), cap / divisor + 1e-6f);
      EXPECT_LE(Speed(j), cap + 1e-6f);
      EXPECT_LE(std::fabs(j.spin), 6.2831855f * 0.0005f);
    }
  }
  // The slot keeps its drawn mark so the next draw erases its old outline.
  EXPECT_TRUE(t.g.world.junk[5].drawn);  // erased by the next draw

  // Rain mode starts every piece on the top edge moving down.
  t.g.world.rainMode = -1;
  ResetJunkField(t.g);
  for (const JunkPiece& j : t.g.world.junk) {
    EXPECT_EQ(j.y, a.playTop);
    EXPECT_GE(j.vy, 0);
    EXPECT_LE(std::fabs(j.vx), cap / 2 + 1e-6f);
  }
}

TEST(JunkField, WaveFillsTheFirstSlotsCutToMaxJunk) {
  FieldWindow t;
  const int root = t.AddType(-1, 20, 10, 55);
  ResetJunkField(t.g);
  t.g.settings.style.maxJunk = 3;
  // Asks for seven pieces but maxJunk allows three.
  SpawnWave(t.g, 7);
  EXPECT_EQ(t.Active(), 3);
  for (int i = 0; i < 3; ++i) {
    const JunkPiece& j = t.g.world.junk[i];
    EXPECT_TRUE(j.active);
    EXPECT_EQ(j.type, root);
    EXPECT_EQ(j.closeIndex, 4);
    EXPECT_FLOAT_EQ(j.hitPoints, 55);
    // colourFlag 1 selects junkColour1.
    EXPECT_EQ(j.colour, 0x00FF00);
  }
  t.g.settings.style.maxJunk = 500;  // never more than the table
  SpawnWave(t.g, 400);
  EXPECT_EQ(t.Active(), kMaxJunk);
  SpawnWave(t.g, 0);  // nothing happens
  EXPECT_EQ(t.Active(), kMaxJunk);
}

TEST(JunkField, TreesNobodyAcceptsLeaveTheWaveEmpty) {
  FieldWindow t;
  // An appear chance of 0 means neither tree is ever accepted.
  t.AddType(-1, 20, 10, 20, 0.0f);
  t.AddType(-1, 20, 10, 20, 0.0f);
  ResetJunkField(t.g);
  SpawnWave(t.g, 5);
  EXPECT_EQ(t.Active(), 0);
  // With no trees at all a wave does nothing either.
  FieldWindow empty;
  SpawnWave(empty.g, 5);
  EXPECT_EQ(empty.Active(), 0);
}

// With three trees the expected shares are 1/4, 1/2, 1/4; the fixed seed makes the 40 waves
// repeatable.
TEST(JunkField, FirstAndLastTreesComeHalfAsOften) {
  FieldWindow t;
  for (int i = 0; i < 3; ++i) t.AddType(-1, 10);
  SeedRandom(t.g.rng, 99);
  int counts[3] = {};
  for (int wave = 0; wave < 40; ++wave) {
    SpawnWave(t.g, kMaxJunk);
    for (const JunkPiece& j : t.g.world.junk) ++counts[j.type];
  }
  const double total = 40.0 * kMaxJunk;
  EXPECT_NEAR(counts[0] / total, 0.25, 0.02);
  EXPECT_NEAR(counts[1] / total, 0.50, 0.02);
  EXPECT_NEAR(counts[2] / total, 0.25, 0.02);
}

TEST(JunkField, SplitSpawnsOneChildPerTypeNamingTheParent) {
  FieldWindow t;
  const int root = t.AddType(-1, 40);
  const int a = t.AddType(root, 20, 10, 20, 1, 1, 30, 0);  // colourFlag 1: colour 1
  const int b = t.AddType(root, 20, 10, 20, 1, 0, 0, 0);   // colourFlag 0: colour 2
  t.AddType(a, 10);                                        // a grandchild: not spawned by the root
  JunkPiece& parent = t.Piece(3, root, 500, 400);
  parent.angle = 3.14159265f / 2;  // a quarter turn: offset (30, 0) becomes (0, 30)
  parent.vx = 0.1f;
  // Slot 0 is inactive but still drawn, so the children take slots 1 and 2.
  t.g.world.junk[0].drawn = -1;  // a dying outline keeps its slot
  SplitJunkPiece(t.g, 3);
  EXPECT_EQ(t.Active(), 3);
  const JunkPiece& first = t.g.world.junk[1];
  const JunkPiece& second = t.g.world.junk[2];
  EXPECT_EQ(first.type, a);
  EXPECT_EQ(second.type, b);
  EXPECT_NEAR(first.x, 500, 1e-3);
  EXPECT_NEAR(first.y, 430, 1e-3);
  EXPECT_FLOAT_EQ(first.angle, parent.angle);
  EXPECT_EQ(first.colour, 0x00FF00);
  EXPECT_EQ(second.colour, 0x0000FF);
  EXPECT_LE(Speed(first), t.g.gfx.junkSpeedCap + 1e-6f);
  // The child's vx lies within 0.1 of 0.1, between 0 and 0.2.
  EXPECT_NEAR(first.vx, 0.1f, 0.1f + 1e-6f);
  // The child is hit-testable at once: box and outline where it is.
  EXPECT_FLOAT_EQ(first.boxLeft, first.x - first.radius);
  EXPECT_NEAR(first.screenPoints[0].y, 430 - 20, 1);  // (-20, -20) turned a quarter: (20, -20)
}

TEST(JunkField, AFullTableLeavesNoChildren) {
  FieldWindow t;
  const int root = t.AddType(-1, 40);
  t.AddType(root, 20);
  // Every slot is active, so there is no room for a child.
  for (int i = 0; i < kMaxJunk; ++i) t.Piece(i, root, 100, 100);
  SplitJunkPiece(t.g, 7);
  EXPECT_EQ(t.Active(), kMaxJunk);
  // A type without children breaks into nothing.
  FieldWindow u;
  u.AddType(-1, 40);
  u.Piece(0, 0, 100, 100);
  SplitJunkPiece(u.g, 0);
  EXPECT_EQ(u.Active(), 1);
}

TEST(JunkMotion, WrapsOrBouncesAtTheEdges) {
  FieldWindow t;
  t.AddType(-1, 10);
  const PlayArea& a = t.g.area;
  // One step moves velocity times frameScale: vx 0.2 moves 2 units, past playRight by 1, wrapped
  // by subtracting playWidth; spin 0.001 turns 0.01.
  t.g.area.frameScale = 10;
  t.g.settings.style.wrapEdges = -1;
  JunkPiece& j = t.Piece(0, 0, a.playRight - 1, a.playTop + 100);
  j.vx = 0.2f, j.vy = 0, j.spin = 0.001f;
  MoveJunk(t.g);
  EXPECT_FLOAT_EQ(j.x, a.playRight + 1 - a.playWidth);
  EXPECT_FLOAT_EQ(j.angle, 0.01f);
  EXPECT_FLOAT_EQ(j.boxRight, j.x + j.radius);

  // A corner: both rules in one frame, both edges light up, the speed is kept.
  t.g.settings.style.wrapEdges = 0;
  // Two units past each edge reflects back to one unit inside, and both components are negated.
  j.x = a.playRight - 1, j.y = a.playBottom - 1, j.vx = 0.2f, j.vy = 0.2f;
  MoveJunk(t.g);
  EXPECT_FLOAT_EQ(j.x, a.playRight - 1);
  EXPECT_FLOAT_EQ(j.y, a.playBottom - 1);
  EXPECT_FLOAT_EQ(j.vx, -0.2f);
  EXPECT_FLOAT_EQ(j.vy, -0.2f);
  EXPECT_EQ(t.g.area.edgeFlashRight, 1);
  EXPECT_EQ(t.g.area.edgeFlashBottom, 1);
  EXPECT_EQ(t.g.area.edgeFlashLeft, 0);
}

TEST(JunkMotion, NoStartingJunkMeansNoMotionDrawingOrWaves) {
  FieldWindow t;
  t.AddType(-1, 10);
  t.g.settings.style.startingJunk = 0;
  t.g.area.frameScale = 10;
  JunkPiece& j = t.Piece(0, 0, 300, 300);
  j.vx = 0.1f;
  MoveJunk(t.g);
  DrawJunk(t.g);
  EXPECT_FLOAT_EQ(j.x, 300);
  EXPECT_FALSE(j.drawn);
  j.active = 0;
  // With nothing active and startingJunk 0, no wave countdown starts and the level stays 0.
  for (int i = 0; i < 500; ++i) MoveJunk(t.g);
  EXPECT_EQ(t.g.world.waveDelay, 0);
  EXPECT_EQ(t.g.world.level, 0);
}

TEST(JunkDraw, DrawsInItsColourAndErasesWhenGone) {
  FieldWindow t;
  t.AddType(-1, 10);
  const Canvas& c = t.g.platform->canvas;
  JunkPiece& j = t.Piece(0, 0, 200, 200);
  j.colour = 0x00FF00;
  DrawJunk(t.g);
  EXPECT_TRUE(j.drawn);
  // The square of half 10 at x 200 has its left edge at x 190.
  EXPECT_EQ(GetCanvasPixel(c, 190, 200), 0x00FF00u);  // the left edge of the square
  j.x = 300;
  // Moving redraws: the old outline is erased and the new one drawn.
  DrawJunk(t.g);
  EXPECT_EQ(GetCanvasPixel(c, 190, 200), 0u);
  EXPECT_EQ(GetCanvasPixel(c, 290, 200), 0x00FF00u);
  j.active = 0;
  DrawJunk(t.g);
  // An inactive piece that was drawn is erased once and its drawn mark cleared.
  EXPECT_FALSE(j.drawn);
  EXPECT_EQ(GetCanvasPixel(c, 290, 200), 0u);
}
