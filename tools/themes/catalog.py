"""The battle themes: for each, its sets (pages of the book) and their items, with prices.

A theme is one look: its garments differ in shape, print and trim from every other theme's, not
only in colour. Index i is the record "ThemeData/i" and the i-th picture of the draw; the first
three battles draw (3, 1), (0, 5) and (2, 7). Each theme has one whole outfit and a pair of half
sets that name each other as partners, so the opponent always completes a half set with its own
other half.
"""
import garments as g

# Where prints sit inside each base shape (right and left alike; socks take one leg's spots).
TORSO_SPOTS = [(-0.8, 3.3), (0.75, 3.55), (0.0, 2.45), (-0.85, 1.45), (0.85, 1.3), (0.1, 0.75)]
CROP_SPOTS = [(-0.8, 3.3), (0.75, 3.45), (0.0, 2.55), (-0.6, 1.9), (0.75, 1.8)]
SKIRT_SPOTS = [(-1.5, -1.8), (0.05, -1.0), (1.45, -1.85), (-0.55, -2.35), (0.8, 0.05), (-0.85, 0.0)]
SHORT_SKIRT_SPOTS = [(-1.2, -1.3), (0.05, -0.6), (1.2, -1.35), (-0.6, 0.15), (0.7, 0.2)]
DRESS_SPOTS = [(-1.45, -1.7), (0.2, -0.6), (1.35, -2.3), (-0.3, -2.65), (1.0, -0.3), (-0.85, 0.1)]
GOWN_SPOTS = [(-2.3, -6.5), (-0.8, -4.6), (0.9, -6.8), (2.2, -4.9), (0.0, -2.6), (-1.5, -2.3), (1.6, -1.6),
              (-2.7, -7.7), (2.8, -7.6), (-0.4, -7.6), (0.5, -1.0)]
LEG_SPOTS = [(0.85, -2.0), (0.78, -3.9), (0.8, -5.9), (0.75, -7.8)]
KNEE_SPOTS = [(0.78, -5.9), (0.76, -7.5)]

ROSE, PINK, LAVENDER, MINT, SKY, BUTTER, CORAL = "#F7A8C4", "#F48FB1", "#C9B6E4", "#A8E6CF", "#A0D8F1", "#FFE08A", \
    "#FF9A8B"
CHERRY, DENIM, NIGHT, WHITE, CREAM = "#E4572E", "#3F8EFC", "#2E2A3A", "#FFFFFF", "#FFF6E9"
GOLD, SILVER, LEAF = "#F2C94C", "#CDD1DE", "#8FC4B0"


class Item:
    def __init__(self, name, slot, draw, coins=0, ads=False, conflict=None):
        self.name = name
        self.slot = slot
        self.draw = draw
        self.coins = coins
        self.ads = ads
        self.conflict = conflict or []


class Page:
    """One set: `name` is its object name (and what a partner names), `title` its page title."""

    def __init__(self, name, title, items, partner=None):
        self.name = name
        self.file = name.replace(" ", "")
        self.title = title
        self.items = items
        self.partner = partner


class Theme:
    def __init__(self, index, key, pages, preview):
        self.index = index
        self.key = key
        self.pages = pages
        self.preview = preview  # item names worn in the outfit preview, back to front

    def item(self, name):
        for page in self.pages:
            for it in page.items:
                if it.name == name:
                    return it
        raise KeyError(name)


def dress_item(name, draw, **kw):
    return Item(name, "UPPER", draw, conflict=["LOWER"], **kw)


def pair(key, title2, items2, title3, items3):
    a, b = "%s 2" % key, "%s 3" % key
    return [Page(a, title2, items2, partner=b), Page(b, title3, items3, partner=a)]


# ---------------------------------------------------------------------------------- 0 royal ball

ROYAL = Theme(0, "RoyalBall", [
    Page("RoyalBall 1", "Royal Ball", [
        dress_item("BallGownRose", lambda d: g.dress(
            d, {"c": ROSE, "t": "#F9C9DA"}, neck="square", sleeve="puff", skirt="gown", hem=-8.45, width=3.75,
            sash=GOLD, tiers=2, hem_trim=WHITE, print_spots=("sparkle", 0.26, WHITE, GOWN_SPOTS)), coins=220),
        Item("RoyalCape", "JACKET", lambda d: g.cape(d, {"c": LAVENDER, "t": GOLD}), ads=True),
        Item("GoldCrown", "HEAD", lambda d: g.tiara(d, {"c": GOLD, "gem": PINK}, crown=True), coins=120),
        Item("PrincessCurls", "HAIR", lambda d: g.hair(d, {"c": "#F2C46D"}, style="curls", fringe="part",
                                                      length=4.2)),
        Item("GlassSlippers", "SHOE", lambda d: g.shoes(d, {"c": "#CDEBF7", "gem": PINK}, style="heel")),
        Item("RoseFan", "HAND", lambda d: g.hand_item(d, {"c": PINK, "t": "#FBD3E1"}, "fan")),
        Item("SwanFriend", "PROP_LEFT", lambda d: g.prop(d, {"c": WHITE}, "swan")),
    ]),
] + pair("RoyalBall", "Royal Bodice", [
    Item("PearlBodice", "UPPER", lambda d: g.top(
        d, {"c": LAVENDER, "trim": GOLD}, neck="square", sleeve="puff", flare=0.15,
        print_spots=("dot", 0.2, WHITE, TORSO_SPOTS)), coins=80),
    Item("SilverTiara", "HEAD", lambda d: g.tiara(d, {"c": "#EDEAF5", "gem": "#A0D8F1", "gem2": PINK}, tall=1.3)),
    Item("PearlBraids", "HAIR", lambda d: g.hair(d, {"c": "#8A5A44", "tie": WHITE}, style="braid",
                                                 accessory=("pearls", WHITE))),
    Item("GoldStarWand", "HAND", lambda d: g.hand_item(d, {"c": GOLD, "stripe": LAVENDER}, "wand"), ads=True),
], "Royal Skirt", [
    Item("TulleSkirt", "LOWER", lambda d: g.skirt(d, {"c": PINK, "t": "#F9C9DA"}, hem=-3.45, width=2.95, tiers=2,
                                                  trim=GOLD), coins=90),
    Item("PuffBolero", "JACKET", lambda d: g.jacket(d, {"c": "#FBD3E1", "t": ROSE}, style="bolero")),
    Item("PearlStockings", "SOCK", lambda d: g.socks(d, {"c": "#FBE7EF", "t": WHITE}, top=-0.9,
                                                     print_spots=("dot", 0.16, WHITE, LEG_SPOTS))),
    Item("RibbonFlats", "SHOE", lambda d: g.shoes(d, {"c": ROSE, "ribbon": PINK, "t": PINK}, style="flat")),
]), preview=["PearlStockings", "GlassSlippers", "BallGownRose", "PrincessCurls", "GoldCrown"])

# ---------------------------------------------------------------------------------- 1 beach day

BEACH = Theme(1, "BeachDay", [
    Page("BeachDay 1", "Beach Day", [
        dress_item("StripeSundress", lambda d: g.dress(
            d, {"c": "#BDEBF0", "t": CORAL}, neck="halter", sleeve="none", skirt="a", hem=-3.2, width=2.45,
            stripes=(CORAL, [(0.3, 0.0), (-0.8, -1.1), (-1.9, -2.2)]), sash=BUTTER)),
        Item("StrawSunhat", "HEAD", lambda d: g.sunhat(d, {"c": "#F3D98B", "t": CORAL, "flower": PINK}), coins=80),
        Item("BeachWaves", "HAIR", lambda d: g.hair(d, {"c": "#E0B07A"}, style="waves", fringe="swoop", length=4.0)),
        Item("CoralFlipFlops", "SHOE", lambda d: g.shoes(d, {"c": CORAL, "sole": BUTTER}, style="sandal")),
        Item("MintIceCream", "HAND", lambda d: g.hand_item(d, {"c": MINT, "a": ROSE}, "icecream"), ads=True),
        Item("Sandcastle", "PROP_LEFT", lambda d: g.prop(d, {"c": "#EED9A4", "flag": CORAL}, "sandcastle")),
    ]),
] + pair("BeachDay", "Sunny Top", [
    Item("DotHalter", "UPPER", lambda d: g.top(d, {"c": CORAL}, neck="halter", sleeve="none", hem=1.3,
                                               print_spots=("dot", 0.22, WHITE, CROP_SPOTS))),
    Item("StarShades", "HEAD", lambda d: g.shades_on_head(d, {"c": "#FF7FA8"}, star=True), coins=60),
    Item("SunnyBob", "HAIR", lambda d: g.hair(d, {"c": "#C0643F"}, style="bob", fringe="swoop")),
    Item("SeaBucket", "HAND", lambda d: g.hand_item(d, {"c": SKY, "a": BUTTER}, "bucket")),
], "Beach Shorts", [
    Item("SailorShorts", "LOWER", lambda d: g.trousers(d, {"c": SKY, "t": WHITE}, style="shorts", hem=-1.9,
                                                      cuff=WHITE)),
    Item("ShellSarong", "LOWER", lambda d: g.skirt(d, {"c": MINT, "t": CORAL}, style="sarong", hem=-3.0,
                                                   print_spots=("shell", 0.42, WHITE, SKIRT_SPOTS[:4])),
         coins=70),
    Item("AlohaShirt", "JACKET", lambda d: g.jacket(
        d, {"c": BUTTER, "button": WHITE, "print_spots": ("flower", 0.45, CORAL,
                                                          [(1.05, 3.6), (-1.05, 2.6), (1.1, 1.4), (-1.0, 0.7)])},
        style="cardigan", sleeve="short", hem=0.1), ads=True),
    Item("JellySandals", "SHOE", lambda d: g.shoes(d, {"c": SKY, "sole": WHITE, "gem": BUTTER}, style="sandal")),
]), preview=["CoralFlipFlops", "StripeSundress", "BeachWaves", "StrawSunhat"])

# ---------------------------------------------------------------------------------- 2 rock star

ROCK = Theme(2, "RockStar", [
    Page("RockStar 1", "Rock Star", [
        Item("BoltTee", "UPPER", lambda d: g.top(d, {"c": "#3A3346"}, neck="round", sleeve="short",
                                                 print_spots=("bolt", 0.7, BUTTER, [(0.0, 2.4)]))),
        Item("LeatherJacket", "JACKET", lambda d: g.jacket(d, {"c": "#4A4458", "t": "#2E2A3A", "cuff": CHERRY},
                                                           style="biker"), coins=180),
        Item("PlaidMini", "LOWER", lambda d: g.skirt(d, {"c": CHERRY, "t": NIGHT}, hem=-2.3, width=2.1,
                                                     plaid=("#B8432A", NIGHT))),
        Item("NetTights", "SOCK", lambda d: g.socks(d, {"c": "#5B4F6B", "t": NIGHT}, top=-0.9, lace="#8C7FA0")),
        Item("StompBoots", "SHOE", lambda d: g.shoes(d, {"c": NIGHT, "t": "#8C8CA0", "sole": "#8C8CA0"},
                                                     style="boot")),
        Item("PinkStreakWaves", "HAIR", lambda d: g.hair(d, {"c": "#3B2F45", "streak": PINK}, style="waves",
                                                         fringe="part", length=4.3), ads=True),
        Item("SilverMic", "HAND", lambda d: g.hand_item(d, {"c": SILVER, "t": NIGHT}, "mic")),
        Item("StageAmp", "PROP_LEFT", lambda d: g.prop(d, {"c": "#3A3346", "t": BUTTER}, "amp")),
    ]),
] + pair("RockStar", "Stage Top", [
    Item("StarTank", "UPPER", lambda d: g.top(d, {"c": "#8E6FC1"}, neck="v", sleeve="none",
                                              print_spots=("star", 0.3, BUTTER, TORSO_SPOTS[1:5]))),
    Item("CherryBandana", "HEAD", lambda d: g.bandana(d, {"c": CHERRY, "t": WHITE})),
    Item("SpikyLilac", "HAIR", lambda d: g.hair(d, {"c": "#B48AD6", "streak": "#6FD3E8"}, style="spiky",
                                                fringe="swoop")),
    Item("CherryGuitar", "HAND", lambda d: g.hand_item(d, {"c": CHERRY, "t": NIGHT}, "guitar"), coins=150),
], "Stage Pants", [
    Item("PatchLeggings", "LOWER", lambda d: g.trousers(d, {"c": "#3B3547", "t": NIGHT}, style="leggings",
                                                        knee_patch=PINK)),
    Item("StudVest", "JACKET", lambda d: g.jacket(d, {"c": "#6B5A8E", "t": NIGHT}, style="biker", sleeve="short"),
         ads=True),
    Item("CherryHighTops", "SHOE", lambda d: g.shoes(d, {"c": CHERRY, "t": WHITE}, style="hightop"), coins=90),
    Item("NeonHeadphones", "HEAD", lambda d: g.headphones(d, {"c": NIGHT, "t": "#6FD3E8"})),
]), preview=["NetTights", "StompBoots", "BoltTee", "PlaidMini", "LeatherJacket", "PinkStreakWaves"])

# ---------------------------------------------------------------------------------- 3 winter cozy

WINTER = Theme(3, "WinterCozy", [
    Page("WinterCozy 1", "Cozy Winter", [
        Item("FlakeSweater", "UPPER", lambda d: g.top(
            d, {"c": "#E4675A"}, neck="turtle", sleeve="long",
            stripes=(WHITE, [(3.2, 3.0), (1.0, 0.8)]), print_spots=("snow", 0.32, WHITE, [(-0.7, 2.1), (0.7, 2.1),
                                                                                          (0.0, 1.6)]))),
        Item("PleatWoolSkirt", "LOWER", lambda d: g.skirt(d, {"c": "#6F8FB8", "t": "#5B789E"}, hem=-2.8, width=2.4,
                                                          pleats=8)),
        Item("CreamTights", "SOCK", lambda d: g.socks(d, {"c": "#F6E2CC", "t": "#E9CFB2"}, top=-0.9)),
        Item("FurBoots", "SHOE", lambda d: g.shoes(d, {"c": "#A86A4E", "t": WHITE, "sole": "#7E4F3A"}, style="boot",
                                                   top=-7.2), coins=110),
        Item("PomBeanie", "HEAD", lambda d: g.beanie(d, {"c": "#E4675A", "t": "#C95549", "pom": WHITE})),
        Item("CocoaBraids", "HAIR", lambda d: g.hair(d, {"c": "#8A5A44", "tie": MINT}, style="braid",
                                                     fringe="straight")),
        Item("CocoaMug", "HAND", lambda d: g.hand_item(d, {"c": WHITE, "print": "heart", "t": "#E4675A"}, "mug")),
        Item("Snowman", "PROP_LEFT", lambda d: g.prop(d, {"c": "#E4675A"}, "snowman"), ads=True),
    ]),
] + pair("WinterCozy", "Knit Top", [
    Item("NordicKnit", "UPPER", lambda d: g.top(
        d, {"c": SKY}, neck="round", sleeve="long", stripes=(WHITE, [(3.6, 3.35), (0.75, 0.5)]),
        print_spots=("snow", 0.3, WHITE, [(-0.7, 2.6), (0.7, 2.6), (0.0, 1.7)])), coins=100),
    Item("FluffyEarmuffs", "HEAD", lambda d: g.earmuffs(d, {"c": ROSE, "t": "#E9CFB2"})),
    Item("ChestnutLong", "HAIR", lambda d: g.hair(d, {"c": "#9C5B3B"}, style="long", fringe="side", length=4.2)),
    Item("SnowGlobe", "HAND", lambda d: g.hand_item(d, {"c": "#C98B6B"}, "snowglobe"), ads=True),
    Item("KnitLegWarmers", "SOCK", lambda d: g.socks(d, {"c": "#F6E2CC"}, warmers=True)),
], "Warm Layers", [
    Item("MintPuffer", "JACKET", lambda d: g.jacket(d, {"c": MINT, "t": "#F6E2CC"}, style="puffer"), coins=160),
    Item("FleeceLeggings", "LOWER", lambda d: g.trousers(d, {"c": "#6D5F86"}, style="leggings")),
    Item("SnowKneeSocks", "SOCK", lambda d: g.socks(d, {"c": WHITE, "t": SKY}, top=-4.9,
                                                    print_spots=("snow", 0.22, SKY, KNEE_SPOTS))),
    Item("SnowBoots", "SHOE", lambda d: g.shoes(d, {"c": "#C98B6B", "t": WHITE, "sole": "#8A5A44"}, style="boot",
                                                top=-6.6)),
    Item("ScarfPuppy", "PROP_LEFT", lambda d: g.prop(d, {"c": "#E4675A"}, "puppy_winter")),
]), preview=["CreamTights", "FurBoots", "FlakeSweater", "PleatWoolSkirt", "CocoaBraids", "PomBeanie"])

# ---------------------------------------------------------------------------------- 4 sport day

SPORT = Theme(4, "SportDay", [
    Page("SportDay 1", "Sport Day", [
        Item("TeamJersey", "UPPER", lambda d: g.top(d, {"c": DENIM}, neck="v", sleeve="short", number_stripe=WHITE,
                                                    stripes=(WHITE, [(0.75, 0.5)]))),
        Item("TrackJacket", "JACKET", lambda d: g.jacket(d, {"c": CHERRY, "stripe": WHITE, "cuff": WHITE},
                                                         style="track"), coins=120),
        Item("RunShorts", "LOWER", lambda d: g.trousers(d, {"c": NIGHT, "t": "#454058"}, style="shorts", hem=-1.8,
                                                        stripes_side=WHITE)),
        Item("StripeKneeSocks", "SOCK", lambda d: g.socks(d, {"c": WHITE, "t": "#E8E8EE"}, top=-4.9,
                                                          stripes=(CHERRY, [(-5.55, -5.8), (-6.05, -6.3)]))),
        Item("MintRunners", "SHOE", lambda d: g.shoes(d, {"c": MINT, "mark": DENIM}, style="sneaker")),
        Item("TeamCap", "HEAD", lambda d: g.cap(d, {"c": DENIM, "t": WHITE, "stripe": WHITE})),
        Item("HighPony", "HAIR", lambda d: g.hair(d, {"c": "#6B4632", "tie": CHERRY}, style="pony",
                                                  fringe="straight")),
        Item("TennisRacket", "HAND", lambda d: g.hand_item(d, {"c": BUTTER, "t": NIGHT}, "racket"), ads=True),
        Item("GoldTrophy", "PROP_LEFT", lambda d: g.prop(d, {"c": GOLD}, "trophy"), coins=200),
    ]),
] + pair("SportDay", "Team Top", [
    Item("StripeTank", "UPPER", lambda d: g.top(d, {"c": MINT}, neck="round", sleeve="none",
                                                stripes=(WHITE, [(2.9, 2.6), (2.2, 1.9)]))),
    Item("Sweatband", "HEAD", lambda d: g.headband(d, {"c": CHERRY, "t": WHITE}, sweat=True)),
    Item("TopKnot", "HAIR", lambda d: g.hair(d, {"c": "#E0B07A", "tie": DENIM}, style="bun", fringe="straight")),
    Item("SoccerBall", "HAND", lambda d: g.hand_item(d, {"c": WHITE, "t": NIGHT}, "ball"), coins=60),
], "Team Pants", [
    Item("StripeJoggers", "LOWER", lambda d: g.trousers(d, {"c": "#5A6FA8", "t": "#4B5C8C"}, style="jogger",
                                                        stripes_side=WHITE, cuff="#4B5C8C")),
    Item("Windbreaker", "JACKET", lambda d: g.jacket(d, {"c": "#7FD6C2", "stripe": BUTTER}, style="track"),
         ads=True),
    Item("AnkleSportSocks", "SOCK", lambda d: g.socks(d, {"c": WHITE, "t": DENIM}, top=-8.3)),
    Item("ButterHighTops", "SHOE", lambda d: g.shoes(d, {"c": BUTTER, "t": WHITE}, style="hightop"), coins=80),
    Item("SunVisor", "HEAD", lambda d: g.visor(d, {"c": MINT, "t": WHITE})),
]), preview=["StripeKneeSocks", "MintRunners", "TeamJersey", "RunShorts", "HighPony", "TeamCap"])

# ---------------------------------------------------------------------------------- 5 office chic

OFFICE = Theme(5, "OfficeChic", [
    Page("OfficeChic 1", "Office Chic", [
        Item("BowBlouse", "UPPER", lambda d: g.top(d, {"c": "#E4DDF2"}, neck="round", sleeve="long", bow=CORAL)),
        Item("NavyBlazer", "JACKET", lambda d: g.jacket(d, {"c": "#4B5C8C", "t": "#5E70A3", "button": GOLD},
                                                        style="blazer"), coins=180),
        Item("PencilSkirt", "LOWER", lambda d: g.skirt(d, {"c": "#4B5C8C", "t": "#3F4E78"}, style="pencil", hem=-3.2,
                                                       slit=True)),
        Item("NudeTights", "SOCK", lambda d: g.socks(d, {"c": "#E2C6B6", "t": "#D4B4A2"}, top=-0.9)),
        Item("CherryPumps", "SHOE", lambda d: g.shoes(d, {"c": CHERRY}, style="heel"), coins=90),
        Item("SleekBob", "HAIR", lambda d: g.hair(d, {"c": NIGHT}, style="bob", fringe="straight")),
        Item("KnotHeadband", "HEAD", lambda d: g.headband(d, {"c": "#C98B6B"}, knot=True)),
        Item("LatteCup", "HAND", lambda d: g.hand_item(d, {"c": WHITE, "t": "#C98B6B", "band": "#A86A4E"}, "coffee")),
        Item("DeskPlant", "PROP_LEFT", lambda d: g.prop(d, {"c": "#C98B6B"}, "plant"), ads=True),
    ]),
] + pair("OfficeChic", "Desk Top", [
    Item("CollarShirt", "UPPER", lambda d: g.top(d, {"c": "#BFE0F5", "t": WHITE}, neck="round", sleeve="short",
                                                 collar=WHITE, buttons=4, pocket="#A9CDE6")),
    Item("CoralBeret", "HEAD", lambda d: g.beret(d, {"c": CORAL}), coins=70),
    Item("PearlLowBun", "HAIR", lambda d: g.hair(d, {"c": "#8A5A44"}, style="lowbun", fringe="side",
                                                 accessory=("pearls", WHITE))),
    Item("NoteFolder", "HAND", lambda d: g.hand_item(d, {"c": LAVENDER, "t": "#B7A0DC"}, "folder")),
], "Smart Trousers", [
    Item("WideTrousers", "LOWER", lambda d: g.trousers(d, {"c": "#E3C9A8", "t": "#CDB08C"}, style="wide")),
    Item("CamelTrench", "JACKET", lambda d: g.jacket(d, {"c": "#D9B48C", "t": "#C49A70", "button": "#A86A4E"},
                                                     style="coat", hem=-2.8), coins=200),
    Item("TanLoafers", "SHOE", lambda d: g.shoes(d, {"c": "#A86A4E", "t": GOLD}, style="loafer")),
    Item("CoralTote", "HAND", lambda d: g.hand_item(d, {"c": CORAL, "t": "#E57F72"}, "tote"), ads=True),
]), preview=["NudeTights", "CherryPumps", "BowBlouse", "PencilSkirt", "NavyBlazer", "SleekBob"])

# ---------------------------------------------------------------------------------- 6 fairy garden

FAIRY = Theme(6, "FairyGarden", [
    Page("FairyGarden 1", "Fairy Garden", [
        dress_item("PetalDress", lambda d: g.dress(
            d, {"c": ROSE}, neck="strapless", sleeve="none", skirt="a", hem=-3.4, width=2.7, petals=True,
            sash=LEAF, print_spots=("flower", 0.4, WHITE, DRESS_SPOTS[:5])), coins=160),
        Item("BloomCrown", "HEAD", lambda d: g.flower_crown(d, {"flowers": [PINK, LAVENDER, BUTTER]})),
        Item("LilacWaves", "HAIR", lambda d: g.hair(d, {"c": "#B9A3DE"}, style="waves", fringe="part", length=3.8),
             ads=True),
        Item("VineTights", "SOCK", lambda d: g.socks(d, {"c": "#CDEFE0", "t": LEAF},
                                                     top=-0.9, print_spots=("leaf", 0.3, LEAF, LEG_SPOTS))),
        Item("PetalFlats", "SHOE", lambda d: g.shoes(d, {"c": MINT, "ribbon": LEAF, "t": PINK}, style="flat")),
        Item("BlossomWand", "HAND", lambda d: g.hand_item(d, {"c": PINK, "tip": "flower", "stripe": LEAF}, "wand")),
        Item("DotMushroom", "PROP_LEFT", lambda d: g.prop(d, {"c": "#E4675A"}, "mushroom")),
    ]),
] + pair("FairyGarden", "Petal Top", [
    Item("LeafTop", "UPPER", lambda d: g.top(d, {"c": MINT, "trim": PINK}, neck="v", sleeve="cap", flare=0.2,
                                             print_spots=("leaf", 0.32, LEAF, TORSO_SPOTS))),
    Item("PetalBow", "HEAD", lambda d: g.hair_bow(d, {"c": PINK}), coins=60),
    Item("DaisyPlaits", "HAIR", lambda d: g.hair(d, {"c": "#F2C46D", "tie": PINK}, style="braid", fringe="side",
                                                 accessory=("flower", WHITE))),
    Item("ButterflyStick", "HAND", lambda d: g.hand_item(d, {"c": LAVENDER, "a": SKY}, "butterfly")),
], "Petal Skirt", [
    Item("TutuPetals", "LOWER", lambda d: g.skirt(d, {"c": LAVENDER, "t": "#B7A0DC"}, style="tutu", hem=-2.9,
                                                  width=2.65), coins=90),
    Item("LeafShrug", "JACKET", lambda d: g.jacket(
        d, {"c": LEAF, "t": "#79AA96", "print_spots": ("leaf", 0.28, "#CDEFE0", [(1.1, 3.6), (-1.1, 3.6)])},
        style="bolero"), ads=True),
    Item("RuffleDewSocks", "SOCK", lambda d: g.socks(d, {"c": BUTTER, "t": "#F0CF6E"}, top=-4.9, ruffle=WHITE)),
    Item("MossMaryJanes", "SHOE", lambda d: g.shoes(d, {"c": "#79AA96", "t": BUTTER}, style="maryjane")),
]), preview=["VineTights", "PetalFlats", "PetalDress", "LilacWaves", "BloomCrown"])

# ---------------------------------------------------------------------------------- 7 space party

SPACE = Theme(7, "SpaceParty", [
    Page("SpaceParty 1", "Space Party", [
        dress_item("GalaxyDress", lambda d: g.dress(
            d, {"c": "#3A3560"}, neck="boat", sleeve="cap", skirt="bubble", hem=-3.0, width=2.55,
            print_spots=("sparkle", 0.28, BUTTER, DRESS_SPOTS), sash=LAVENDER), coins=180),
        Item("SilverBolero", "JACKET", lambda d: g.jacket(d, {"c": SILVER, "t": LAVENDER, "cuff": LAVENDER},
                                                        style="bolero")),
        Item("CometTights", "SOCK", lambda d: g.socks(d, {"c": LAVENDER, "t": "#B7A0DC"}, top=-0.9,
                                                     print_spots=("star", 0.22, BUTTER, LEG_SPOTS))),
        Item("MoonBoots", "SHOE", lambda d: g.shoes(d, {"c": SILVER, "sole": LAVENDER}, style="moon"), ads=True),
        Item("AntennaBand", "HEAD", lambda d: g.headband(d, {"c": LAVENDER, "t": "#7A6A82"}, antenna=BUTTER)),
        Item("CosmoBuns", "HAIR", lambda d: g.hair(d, {"c": "#8FA8E8"}, style="space", fringe="straight")),
        Item("PlanetBalloon", "HAND", lambda d: g.hand_item(d, {"c": CORAL, "a": BUTTER}, "planet")),
        Item("ToyRocket", "PROP_LEFT", lambda d: g.prop(d, {"c": WHITE, "t": CHERRY}, "rocket"), coins=150),
    ]),
] + pair("SpaceParty", "Cosmic Top", [
    Item("StarryPuffTop", "UPPER", lambda d: g.top(d, {"c": SKY, "trim": SILVER}, neck="boat", sleeve="puff",
                                                   print_spots=("star", 0.26, WHITE, TORSO_SPOTS))),
    Item("StarClips", "HEAD", lambda d: g.star_clips(d, {"c": BUTTER, "a": PINK})),
    Item("CometPony", "HAIR", lambda d: g.hair(d, {"c": "#F7A8C4", "tie": BUTTER}, style="pony", fringe="swoop"),
         coins=100),
    Item("StarLantern", "HAND", lambda d: g.hand_item(d, {"c": LAVENDER}, "lantern")),
], "Orbit Skirt", [
    Item("OrbitSkirt", "LOWER", lambda d: g.skirt(d, {"c": "#5A4E8C", "t": "#463C70"}, hem=-2.7, width=2.4,
                                                  print_spots=("planet", 0.5, SKY, SKIRT_SPOTS[:5]))),
    Item("NebulaSocks", "SOCK", lambda d: g.socks(d, {"c": SKY, "t": WHITE}, top=-4.9,
                                                  print_spots=("star", 0.2, WHITE, KNEE_SPOTS))),
    Item("CometSneakers", "SHOE", lambda d: g.shoes(d, {"c": "#3A3560", "mark": BUTTER}, style="sneaker"), ads=True),
    Item("RobotPal", "PROP_LEFT", lambda d: g.prop(d, {"c": SILVER, "t": PINK}, "robot")),
]), preview=["CometTights", "MoonBoots", "GalaxyDress", "CosmoBuns", "AntennaBand"])

THEMES = [ROYAL, BEACH, ROCK, WINTER, SPORT, OFFICE, FAIRY, SPACE]
