"""The wardrobe sets of stories 5 to 10: three looks per story, nine items a page.

Each item is a garment kind of garments.py with its look; the set's page lays them out on the
book's 3 x 3 grid, like the first wardrobe's pages.
"""

import json
import os

import garments as g

# Cells of a wardrobe page (centres of the items' drawings), row by row.
CELLS = [(-8.347, 12.453), (0.0, 12.453), (8.347, 12.453), (-8.347, 0.0), (0.0, 0.0), (8.347, 0.0),
         (-8.347, -12.453), (0.0, -12.453), (8.347, -12.453)]

SLOT_OF = {"top": "UPPER", "dress": "UPPER", "jacket": "JACKET", "lower": "LOWER", "sock": "SOCK", "shoe": "SHOE",
           "head": "HEAD", "hair": "HAIR", "hand": "HAND"}


def I(name, kind, look, price=0, ads=False, slot=None):
    return {"name": name, "kind": kind, "look": look, "price": price, "ads": ads, "slot": slot}


SETS = [
    # --- Story 5: the rainy-day café -----------------------------------------------------------------
    {"name": "Drizzle", "story": 5, "items": [
        I("DrizzleStripeTee", "top", {"color": "#FFFFFF", "print": "stripes", "printColor": "#3F5E9C", "gap": 0.55,
                                      "neck": "crew", "trim": "#3F5E9C"}),
        I("DrizzleDenimShorts", "lower", {"kind": "shorts", "color": "#6FA6F0", "cuffColor": "#A0D8F1",
                                          "pockets": True}),
        I("DrizzleRaincoat", "jacket", {"color": "#FFE08A", "lapel": "round", "buttons": "#4A3B52", "toggles": True,
                                        "pockets": True, "shine": True}, price=120),
        I("DrizzleKneeSocks", "sock", {"kind": "knee", "color": "#FFFFFF", "stripe": "#FFB94A"}),
        I("DrizzleWellies", "shoe", {"kind": "rainboot", "color": "#FFC94A", "sole": "#A86A4E"}),
        I("DrizzleRainHat", "head", {"kind": "bucket", "color": "#FFE08A", "band": "#3F5E9C", "print": "dot",
                                     "printColor": "#FFF6E9", "step": 0.7}),
        I("DrizzleBraids", "hair", {"style": "braids", "color": "#B07A4F", "fringe": "bangs", "tie": "#FFE08A"}),
        I("DrizzleUmbrella", "hand", {"kind": "umbrella", "color": "#E4572E", "print": "dot", "printColor": "#FFFFFF",
                                      "step": 0.5}),
        I("DrizzleDuckling", "critter", {"kind": "duckling", "color": "#FFE08A", "belly": "#FFF3C4",
                                         "beak": "#FF9A8B"}, slot="PROP_RIGHT"),
    ]},
    {"name": "Cocoa", "story": 5, "items": [
        I("CocoaTurtleneck", "top", {"color": "#C98B6B", "neck": "turtle", "cable": True, "sleeve": "short"}),
        I("CocoaCordSkirt", "lower", {"color": "#8A5A3C", "print": "vstripes", "printColor": "#7A4E34", "gap": 0.3,
                                      "length": -2.9, "flare": 2.0, "belt": "#FFE08A"}),
        I("CocoaLongCardigan", "jacket", {"color": "#F3DCC4", "lapel": "none", "buttons": "#A86A4E", "pockets": True,
                                      "trimEdge": "#E6C9A8"}),
        I("CocoaMustardTights", "sock", {"kind": "tights", "color": "#E8B86A"}),
        I("CocoaAnkleBoots", "shoe", {"kind": "boot", "color": "#A86A4E", "accent": "#7A4E34", "laces": "#FFE08A"},
          price=80),
        I("CocoaBeret", "head", {"kind": "beret", "color": "#C9606E"}),
        I("CocoaBob", "hair", {"style": "bob", "color": "#8A5A3C", "fringe": "bangs"}),
        I("CocoaHotMug", "hand", {"kind": "mug", "color": "#FF9A8B", "cream": True, "print": "heart",
                               "printColor": "#FFFFFF", "step": 0.5, "motifSize": 0.8}),
        I("CocoaKitten", "critter", {"kind": "cat", "ears": "cat", "color": "#B8B0C0", "tail": "curl",
                                     "collar": "#E4572E"}, slot="PROP_LEFT"),
    ]},
    {"name": "Patisserie", "story": 5, "items": [
        I("PatisserieDotDress", "dress", {"color": "#F7A8C4", "neck": "collar", "collarColor": "#FFFFFF",
                                          "sleeve": "puff", "print": "dot", "printColor": "#FFFFFF", "step": 0.55,
                                          "sash": "#E4572E", "length": -3.4, "flare": 2.4}, ads=True),
        I("PatisserieCreamPleats", "lower", {"color": "#FFF3C4", "pleats": True, "length": -2.7, "flare": 2.1,
                                             "waistband": "#F48FB1"}),
        I("PatisserieMintBolero", "jacket", {"color": "#A8E6CF", "hemY": 2.4, "lapel": "small", "buttons": "#FFFFFF"}),
        I("PatisserieFrillSocks", "sock", {"kind": "ankle", "color": "#FFFFFF", "frill": "#F7A8C4"}),
        I("PatisserieCherryShoes", "shoe", {"kind": "maryjane", "color": "#E4572E", "accent": "#A33A22"}),
        I("PatisserieBowBand", "head", {"kind": "band", "color": "#F48FB1", "deco": "bow", "decoColor": "#F48FB1"}),
        I("PatisserieRibbonBun", "hair", {"style": "bun", "color": "#E8B86A", "fringe": "swept", "tie": "#F48FB1"}),
        I("PatisserieTeacup", "hand", {"kind": "teacup", "color": "#FFFFFF", "print": "flower",
                                       "printColor": "#F48FB1", "step": 0.45, "motifSize": 0.7}),
        I("PatisseriePoodle", "critter", {"kind": "dog", "ears": "dog", "color": "#FFFFFF", "earColor": "#F3DCC4",
                                          "tail": "puff", "bow": "#F48FB1"}, slot="PROP_RIGHT"),
    ]},
    # --- Story 6: the winter fair ---------------------------------------------------------------------
    {"name": "Snowflake", "story": 6, "items": [
        I("SnowflakeJumper", "top", {"color": "#A0D8F1", "neck": "turtle", "band": "#3F5E9C", "bandY": 2.7,
                                     "bandMotif": "snow", "sleeve": "puff", "cuff": "#3F5E9C"}),
        I("SnowflakeTartanSkirt", "lower", {"color": "#3F5E9C", "print": "check", "printColor": "#6FA6F0",
                                            "length": -2.8, "flare": 2.1, "pleats": True}),
        I("SnowflakePuffer", "jacket", {"color": "#C9E8F7", "puffy": True, "zip": "#7A6A82", "lapel": "fur",
                                        "fur": "#FFFFFF"}, price=150),
        I("SnowflakeCreamSocks", "sock", {"kind": "knee", "color": "#FFF6E9", "print": "snow",
                                          "printColor": "#A0D8F1", "step": 0.7, "cuff": "#A0D8F1"}),
        I("SnowflakeSnowBoots", "shoe", {"kind": "boot", "color": "#7A6A82", "accent": "#FFFFFF",
                                         "furTop": "#FFFFFF"}),
        I("SnowflakeBeanie", "head", {"kind": "beanie", "color": "#FFFFFF", "cuff": "#A0D8F1",
                                      "pompomColor": "#A0D8F1", "print": "snow", "printColor": "#A0D8F1",
                                      "step": 0.7}),
        I("SnowflakeWaves", "hair", {"style": "waves", "color": "#E8B86A", "fringe": "part"}),
        I("SnowflakeWand", "hand", {"kind": "wand", "color": "#A0D8F1", "tip": "snow", "tipColor": "#A0D8F1",
                                    "stick": "#FFFFFF"}, ads=True),
        I("SnowflakePenguin", "critter", {"kind": "penguin", "color": "#4A3B52", "belly": "#FFFFFF",
                                          "beak": "#FFB066", "hat": "#E4572E"}, slot="PROP_LEFT"),
    ]},
    {"name": "Cranberry", "story": 6, "items": [
        I("CranberryVelvetDress", "dress", {"color": "#C9405E", "neck": "crew", "trim": "#FFFFFF", "sleeve": "short",
                                            "cuff": "#FFFFFF", "hemTrim": "#FFFFFF", "length": -3.5, "flare": 2.5},
          price=140),
        I("CranberrySkaterSkirt", "lower", {"color": "#E4572E", "length": -2.4, "flare": 2.4, "tiers": 2,
                                            "waistband": "#FFFFFF"}),
        I("CranberryFurCoat", "jacket", {"color": "#FFF6E9", "lapel": "fur", "fur": "#FFFFFF", "buttons": "#C9405E",
                                         "hemTrim": "#FFFFFF", "cuff": "#FFFFFF", "fur": "#FFFFFF"}),
        I("CranberryTights", "sock", {"kind": "tights", "color": "#9E3550"}),
        I("CranberryBalletFlats", "shoe", {"kind": "flat", "color": "#C9405E", "bow": "#FFFFFF"}),
        I("CranberryHollyBand", "head", {"kind": "band", "color": "#FFFFFF", "deco": "holly"}),
        I("CranberryBuns", "hair", {"style": "buns", "color": "#3E3140", "fringe": "bangs", "tie": "#E4572E"}),
        I("CranberryChestnuts", "hand", {"kind": "bag", "shape": "cone", "color": "#F3DCC4", "print": "stripes",
                                         "printColor": "#E4572E", "gap": 0.45, "strap": "#C98B6B"}),
        I("CranberryFawn", "critter", {"kind": "fawn", "ears": "dog", "color": "#C98B6B", "earColor": "#A86A4E",
                                       "patch": "#F3DCC4", "tail": "puff", "collar": "#E4572E"}, slot="PROP_RIGHT"),
    ]},
    {"name": "Nordic", "story": 6, "items": [
        I("NordicReindeerJumper", "top", {"color": "#3F5E9C", "neck": "crew", "trim": "#FFFFFF", "band": "#E4572E",
                                          "bandY": 2.2, "bandMotif": "heart", "sleeve": "short", "cuff": "#E4572E",
                                          "print": "dot", "printColor": "#6FA6F0", "step": 0.7}),
        I("NordicKnitLeggings", "lower", {"kind": "trousers", "color": "#B8B0C0", "cuffColor": "#FFFFFF"}),
        I("NordicDuffleCoat", "jacket", {"color": "#C98B6B", "lapel": "round", "lapelColor": "#A86A4E",
                                         "buttons": "#FFF6E9", "toggles": True, "pockets": True}, price=110),
        I("NordicRedSocks", "sock", {"kind": "ankle", "color": "#E4572E", "cuff": "#FFFFFF"}),
        I("NordicLaceBoots", "shoe", {"kind": "boot", "color": "#8A5A3C", "accent": "#E4572E", "laces": "#FFFFFF"}),
        I("NordicEarflapHat", "head", {"kind": "pompomhat", "color": "#E4572E", "print": "snow",
                                       "printColor": "#FFFFFF", "step": 0.7, "pompomColor": "#FFFFFF"}),
        I("NordicPigtails", "hair", {"style": "pigtails", "color": "#C0643C", "fringe": "bangs", "tie": "#FFFFFF"}),
        I("NordicLantern", "hand", {"kind": "lantern", "color": "#4A3B52"}),
        I("NordicSnowman", "thing", {"kind": "snowman", "color": "#E4572E"}, slot="PROP_CENTER"),
    ]},
    # --- Story 7: the talent show --------------------------------------------------------------------
    {"name": "Spotlight", "story": 7, "items": [
        I("SpotlightSequinTop", "top", {"color": "#FFE08A", "strap": True, "sleeve": "none", "sparkle": "#FFFFFF",
                                        "print": "star", "printColor": "#F4C542", "step": 0.6, "motifSize": 0.8}),
        I("SpotlightStarSkirt", "lower", {"color": "#2E2A3A", "tiers": 3, "length": -2.6, "flare": 2.3,
                                          "print": "star", "printColor": "#FFE08A", "step": 0.7, "motifSize": 0.8}),
        I("SpotlightBomber", "jacket", {"color": "#C9B6E4", "lapel": "none", "zip": "#FFE08A", "cuff": "#2E2A3A",
                                        "hemTrim": "#2E2A3A", "print": "star", "printColor": "#FFFFFF", "step": 0.6,
                                        "motifSize": 0.6}, price=130),
        I("SpotlightGlitterTights", "sock", {"kind": "tights", "color": "#4A3B52", "print": "star",
                                             "printColor": "#FFE08A", "step": 0.75, "motifSize": 0.6}),
        I("SpotlightSilverBoots", "shoe", {"kind": "boot", "color": "#D9D9E8", "accent": "#C9B6E4"}),
        I("SpotlightStarBand", "head", {"kind": "band", "color": "#2E2A3A", "deco": "star", "decoColor": "#FFE08A"}),
        I("SpotlightHighPony", "hair", {"style": "ponytail", "color": "#3E3140", "fringe": "side", "tie": "#FFE08A"}),
        I("SpotlightMic", "hand", {"kind": "mic", "color": "#B8B0C0", "ring": "#FFE08A"}),
        I("SpotlightSpeaker", "thing", {"kind": "speaker", "color": "#7A6A82"}, slot="PROP_LEFT", ads=True),
    ]},
    {"name": "Ballerina", "story": 7, "items": [
        I("BallerinaLeotard", "dress", {"color": "#F7A8C4", "strap": True, "sleeve": "none", "skirtColor": "#FBD3E0",
                                        "length": -2.2, "flare": 2.9, "tiers": 3, "sparkle": "#FFFFFF"}, price=120),
        I("BallerinaTutu", "lower", {"kind": "tutu", "color": "#C9B6E4", "length": -2.3, "flare": 2.6}),
        I("BallerinaWrapTop", "jacket", {"color": "#FBD3E0", "hemY": 2.4, "lapel": "none", "closed": True,
                                         "cuff": "#F48FB1"}),
        I("BallerinaTights", "sock", {"kind": "tights", "color": "#FFEFF4"}),
        I("BallerinaSlippers", "shoe", {"kind": "ballet", "color": "#F7A8C4", "accent": "#F48FB1"}),
        I("BallerinaFlowerCrown", "head", {"kind": "band", "color": "#8CCB9A", "deco": "flowers",
                                           "decoColors": ["#F7A8C4", "#FFFFFF", "#C9B6E4"]}),
        I("BallerinaBun", "hair", {"style": "bun", "color": "#B07A4F", "fringe": "part", "tie": "#F7A8C4"}),
        I("BallerinaRose", "hand", {"kind": "rose", "color": "#F48FB1"}),
        I("BallerinaBunny", "critter", {"kind": "bunny", "ears": "bunny", "color": "#FFFFFF", "tail": "puff",
                                        "bow": "#F7A8C4"}, slot="PROP_RIGHT"),
    ]},
    {"name": "Magician", "story": 7, "items": [
        I("MagicianWaistcoat", "top", {"color": "#7E5A9B", "neck": "v", "trim": "#FFFFFF", "buttons": "#FFE08A",
                                       "sleeve": "cap", "sleeveColor": "#FFFFFF", "hem": "tunic"}),
        I("MagicianStarShorts", "lower", {"kind": "shorts", "color": "#2E2A3A", "print": "star",
                                          "printColor": "#FFE08A", "step": 0.7, "motifSize": 0.7, "length": -1.7}),
        I("MagicianTailcoat", "jacket", {"color": "#2E3A6B", "lapel": "wide", "lapelColor": "#E4572E",
                                         "buttons": "#FFE08A", "cuff": "#FFE08A"}, price=150),
        I("MagicianStripeSocks", "sock", {"kind": "knee", "color": "#FFFFFF", "print": "stripes",
                                          "printColor": "#7E5A9B", "gap": 0.45, "cuff": "#7E5A9B"}),
        I("MagicianShinyShoes", "shoe", {"kind": "maryjane", "color": "#2E2A3A", "accent": "#E4572E"}),
        I("MagicianTopHat", "head", {"kind": "tophat", "color": "#2E2A3A", "band": "#E4572E"}),
        I("MagicianPixie", "hair", {"style": "waves_short", "color": "#C0643C", "fringe": "side",
                                    "clip": ("star", "#FFE08A")}),
        I("MagicianWand", "hand", {"kind": "wand", "color": "#2E2A3A", "tip": "magic"}),
        I("MagicianRabbitHat", "thing", {"kind": "hat", "color": "#2E2A3A"}, slot="PROP_CENTER"),
    ]},
    # --- Story 8: camping under the stars -------------------------------------------------------------
    {"name": "Trailblazer", "story": 8, "items": [
        I("TrailblazerPlaidShirt", "top", {"color": "#E4572E", "print": "check", "printColor": "#B33B1E",
                                           "neck": "collar", "collarColor": "#B33B1E", "pocket": "#C9482A",
                                           "buttons": "#FFF6E9"}),
        I("TrailblazerCargoShorts", "lower", {"kind": "shorts", "color": "#B5A27A", "pockets": True,
                                              "cuffColor": "#9C8B66", "belt": "#7A6A82"}),
        I("TrailblazerWindbreaker", "jacket", {"color": "#6FBF73", "lapel": "round", "lapelColor": "#4E9A55",
                                               "zip": "#FFE08A", "pockets": True, "shine": True}, price=110),
        I("TrailblazerHikingSocks", "sock", {"kind": "ankle", "color": "#B8B0C0", "stripe": "#E4572E",
                                             "heel": "#7A6A82"}),
        I("TrailblazerHikingBoots", "shoe", {"kind": "boot", "color": "#A86A4E", "accent": "#6FBF73",
                                             "laces": "#E4572E", "sole": "#4A3B52"}),
        I("TrailblazerBucketHat", "head", {"kind": "bucket", "color": "#8C9A5B", "band": "#E4572E"}),
        I("TrailblazerSideBraid", "hair", {"style": "sidebraid", "color": "#C0643C", "fringe": "side",
                                           "tie": "#6FBF73"}),
        I("TrailblazerFlashlight", "hand", {"kind": "flashlight", "color": "#FFC94A"}),
        I("TrailblazerHedgehog", "critter", {"kind": "hedgehog", "ears": "hedgehog", "color": "#F3DCC4",
                                             "spikes": "#A86A4E"}, slot="PROP_LEFT"),
    ]},
    {"name": "Campfire", "story": 8, "items": [
        I("CampfirePineTee", "top", {"color": "#FFF3C4", "badge": "leaf", "badgeColor": "#4E9A55", "neck": "crew",
                                     "trim": "#4E9A55", "sleeve": "short", "cuff": "#4E9A55"}),
        I("CampfireDenimSkirt", "lower", {"color": "#4A6FB8", "length": -2.6, "flare": 1.9, "wrap": True,
                                          "hemTrim": "#A0D8F1"}),
        I("CampfireFleece", "jacket", {"color": "#A8E6CF", "lapel": "round", "lapelColor": "#8CCB9A",
                                       "zip": "#4E9A55", "pockets": True, "cuff": "#8CCB9A"}),
        I("CampfireWoolSocks", "sock", {"kind": "knee", "color": "#F3DCC4", "print": "stripes",
                                        "printColor": "#C98B6B", "gap": 0.6, "cuff": "#E4572E"}),
        I("CampfireSneakers", "shoe", {"kind": "sneaker", "color": "#6FA6F0", "sole": "#FFFFFF"}, price=70),
        I("CampfirePatchCap", "head", {"kind": "cap", "color": "#4E9A55", "brim": "#3C7A44", "badge": "star",
                                       "badgeColor": "#FFE08A"}),
        I("CampfirePonytail", "hair", {"style": "ponytail", "color": "#B07A4F", "fringe": "bangs", "tie": "#E4572E"}),
        I("CampfireMarshmallow", "hand", {"kind": "wand", "color": "#FFFFFF", "tip": "marshmallow",
                                          "stick": "#A86A4E"}),
        I("CampfireFox", "critter", {"kind": "fox", "ears": "fox", "color": "#FF9A5B", "belly": "#FFF6E9",
                                     "tail": "fluffy"}, slot="PROP_RIGHT", ads=True),
    ]},
    {"name": "Stargazer", "story": 8, "items": [
        I("StargazerNightDress", "dress", {"color": "#3B4A8C", "print": "star", "printColor": "#FFE08A", "step": 0.7,
                                           "motifSize": 0.8, "sleeve": "puff", "neck": "crew", "trim": "#FFE08A",
                                           "length": -3.6, "flare": 2.5}, price=140),
        I("StargazerLavenderLeggings", "lower", {"kind": "trousers", "color": "#C9B6E4", "print": "moon",
                                                 "printColor": "#FFF6E9", "step": 0.9, "motifSize": 0.6}),
        I("StargazerMoonCardigan", "jacket", {"color": "#F7A8C4", "lapel": "none", "buttons": "#FFE08A",
                                              "trimEdge": "#F48FB1", "print": "moon", "printColor": "#FFE08A",
                                              "step": 0.8, "motifSize": 0.5}),
        I("StargazerStarSocks", "sock", {"kind": "knee", "color": "#2E3A6B", "print": "star", "printColor": "#FFE08A",
                                         "step": 0.6, "motifSize": 0.7, "cuff": "#C9B6E4"}),
        I("StargazerSlipOns", "shoe", {"kind": "flat", "color": "#C9B6E4", "bow": "#FFE08A"}),
        I("StargazerMoonBand", "head", {"kind": "band", "color": "#3B4A8C", "deco": "moon", "decoColor": "#FFE08A"}),
        I("StargazerLongHair", "hair", {"style": "long", "color": "#3E3140", "fringe": "part",
                                        "clip": ("stars", "#FFE08A"), "clipAt": (-2.2, 9.3)}),
        I("StargazerSpyglass", "hand", {"kind": "spyglass", "color": "#C98B6B"}),
        I("StargazerOwl", "critter", {"kind": "owl", "color": "#A86A4E", "belly": "#F3DCC4", "beak": "#FFB066"},
          slot="PROP_LEFT"),
    ]},
    # --- Story 9: a day at the farm -----------------------------------------------------------------
    {"name": "Farmhand", "story": 9, "items": [
        I("FarmhandGinghamTop", "top", {"color": "#FFFFFF", "print": "check", "printColor": "#F7A8C4",
                                        "sleeve": "puff", "neck": "crew", "trim": "#E4572E"}),
        I("FarmhandRolledShorts", "lower", {"kind": "shorts", "color": "#4A6FB8", "cuffColor": "#6FA6F0",
                                            "length": -2.0, "belt": "#FFE08A"}),
        I("FarmhandBarnJacket", "jacket", {"color": "#C9482A", "lapel": "wide", "lapelColor": "#A33A22",
                                           "buttons": "#FFF6E9", "pockets": True}, price=100),
        I("FarmhandSunnySocks", "sock", {"kind": "ankle", "color": "#FFE08A", "frill": "#FFFFFF"}),
        I("FarmhandGreenWellies", "shoe", {"kind": "rainboot", "color": "#6FBF73", "sole": "#4E9A55"}),
        I("FarmhandStrawHat", "head", {"kind": "sunhat", "color": "#F4D58D", "band": "#E4572E", "flower": "#FFFFFF"}),
        I("FarmhandRibbonBraids", "hair", {"style": "braids", "color": "#E8B86A", "fringe": "swept", "tie": "#E4572E"}),
        I("FarmhandEggBasket", "hand", {"kind": "basket", "color": "#D9A066",
                                        "fill": [(2.8, "#FFF6E9"), (3.3, "#F3DCC4"), (3.8, "#FFF6E9")],
                                        "cloth": "#F7A8C4"}),
        I("FarmhandChick", "critter", {"kind": "chick", "color": "#FFE08A", "belly": "#FFF3C4", "beak": "#FF9A5B"},
          slot="PROP_RIGHT"),
    ]},
    {"name": "Sunflower", "story": 9, "items": [
        I("SunflowerSundress", "dress", {"color": "#FFE08A", "strap": True, "sleeve": "none", "print": "flower",
                                         "printColor": "#F4A23A", "step": 0.75, "length": -3.6, "flare": 2.6,
                                         "sash": "#6FBF73"}, ads=True),
        I("SunflowerFloralSkirt", "lower", {"color": "#A8E6CF", "print": "flower", "printColor": "#FFFFFF",
                                            "step": 0.75, "length": -3.2, "flare": 2.3, "tiers": 2}),
        I("SunflowerKnitCardigan", "jacket", {"color": "#FFF6E9", "lapel": "none", "buttons": "#F4A23A",
                                              "trimEdge": "#FFE08A", "cuff": "#FFE08A", "hemTrim": "#FFE08A"}),
        I("SunflowerLaceSocks", "sock", {"kind": "ankle", "color": "#FFFFFF", "frill": "#FFE08A"}),
        I("SunflowerSandals", "shoe", {"kind": "sandal", "color": "#C98B6B", "accent": "#FFE08A"}),
        I("SunflowerCrown", "head", {"kind": "band", "color": "#6FBF73", "deco": "flowers",
                                     "decoColors": ["#FFE08A", "#F4A23A", "#FFE08A"]}, price=70),
        I("SunflowerWaves", "hair", {"style": "waves", "color": "#C0643C", "fringe": "side"}),
        I("SunflowerWateringCan", "hand", {"kind": "can", "color": "#6FA6F0"}),
        I("SunflowerPiglet", "critter", {"kind": "pig", "ears": "pig", "color": "#F7B6C8", "tail": "curl"},
          slot="PROP_LEFT"),
    ]},
    {"name": "Meadow", "story": 9, "items": [
        I("MeadowPuffBlouse", "top", {"color": "#C9B6E4", "sleeve": "puff", "sleeveColor": "#E4DAF2", "neck": "collar",
                                      "collarColor": "#FFFFFF", "hem": "peplum"}),
        I("MeadowCulottes", "lower", {"kind": "shorts", "wide": True, "color": "#8CCB9A", "length": -2.4,
                                      "waistband": "#6FBF73", "bow": "#FFFFFF"}),
        I("MeadowDaisyJacket", "jacket", {"color": "#A0D8F1", "hemY": 2.4, "lapel": "round", "lapelColor": "#FFFFFF",
                                          "print": "flower", "printColor": "#FFFFFF", "step": 0.55,
                                          "motifSize": 0.6}),
        I("MeadowFlowerSocks", "sock", {"kind": "knee", "color": "#FFFFFF", "print": "flower",
                                        "printColor": "#C9B6E4", "step": 0.65, "motifSize": 0.7, "cuff": "#C9B6E4"}),
        I("MeadowClogs", "shoe", {"kind": "clog", "color": "#E4572E", "accent": "#FFFFFF", "sole": "#A86A4E"}),
        I("MeadowKerchief", "head", {"kind": "kerchief", "color": "#F7A8C4", "print": "dot", "printColor": "#FFFFFF",
                                     "step": 0.5}),
        I("MeadowPuffs", "hair", {"style": "buns", "color": "#5A3A2E", "fringe": "part", "tie": "#C9B6E4"}),
        I("MeadowCarrots", "hand", {"kind": "carrots", "color": "#FF9A5B"}),
        I("MeadowLamb", "critter", {"kind": "lamb", "ears": "lamb", "color": "#FFFFFF", "belly": "#FFFFFF",
                                    "face": "#FBEAD6", "bow": "#C9B6E4"}, slot="PROP_RIGHT", price=90),
    ]},
    # --- Story 10: the aquarium -----------------------------------------------------------------------
    {"name": "Sailor", "story": 10, "items": [
        I("SailorMiddyTop", "top", {"color": "#FFFFFF", "neck": "sailor", "collarColor": "#3F5E9C", "bowColor": "#E4572E",
                               "sleeve": "short", "cuff": "#3F5E9C"}),
        I("SailorNavyPleats", "lower", {"color": "#3F5E9C", "pleats": True, "length": -2.8, "flare": 2.2,
                                        "hemTrim": "#FFFFFF"}),
        I("SailorBlazer", "jacket", {"color": "#2E3A6B", "lapel": "small", "lapelColor": "#3F5E9C",
                                     "buttons": "#FFE08A", "pockets": True}, price=120),
        I("SailorKneeSocks", "sock", {"kind": "knee", "color": "#FFFFFF", "stripe": "#3F5E9C"}),
        I("SailorBoatShoes", "shoe", {"kind": "maryjane", "color": "#A86A4E", "accent": "#FFFFFF",
                                      "sole": "#FFFFFF"}),
        I("SailorHat", "head", {"kind": "sailor", "color": "#FFFFFF", "band": "#3F5E9C"}),
        I("SailorBob", "hair", {"style": "bob", "color": "#E8B86A", "fringe": "side", "clip": ("bow", "#E4572E")}),
        I("SailorCamera", "hand", {"kind": "camera", "color": "#FF9A8B"}),
        I("SailorTurtle", "critter", {"kind": "turtle", "color": "#A8E6CF", "shell": "#5FA777"}, slot="PROP_LEFT"),
    ]},
    {"name": "Mermaid", "story": 10, "items": [
        I("MermaidScaleDress", "dress", {"color": "#5FC4B8", "strap": True, "sleeve": "none", "print": "scale",
                                         "printColor": "#A8E6CF", "step": 0.45, "skirtColor": "#4FB0C6",
                                         "skirtLook": {"print": "scale", "printColor": "#A0D8F1", "step": 0.5},
                                         "length": -3.8, "flare": 2.7, "hemTrim": "#C9B6E4"}, price=160),
        I("MermaidScallopSkirt", "lower", {"color": "#A8E6CF", "scallop": True, "scallopColor": "#C9B6E4",
                                           "length": -2.9, "flare": 2.2}),
        I("MermaidSheerBolero", "jacket", {"color": "#D8CCF0", "hemY": 2.4, "lapel": "none", "cuff": "#C9B6E4",
                                           "print": "dot", "printColor": "#FFFFFF", "step": 0.45}),
        I("MermaidScaleTights", "sock", {"kind": "tights", "color": "#7FD3C9", "print": "scale",
                                         "printColor": "#C9F0EA", "step": 0.42}),
        I("MermaidJellySandals", "shoe", {"kind": "sandal", "color": "#C9B6E4", "accent": "#A0D8F1"}),
        I("MermaidShellTiara", "head", {"kind": "band", "color": "#FFD1DC", "deco": "shell", "decoColor": "#FFD1DC"}),
        I("MermaidLongWaves", "hair", {"style": "waves", "color": "#E39AC0", "fringe": "part",
                                       "clip": ("shell", "#FFF6E9"), "clipAt": (-2.1, 9.4)}, ads=True),
        I("MermaidShellPurse", "hand", {"kind": "bag", "shape": "shell", "color": "#FFD1DC", "strap": "#C9B6E4"}),
        I("MermaidOctopus", "critter", {"kind": "octopus", "color": "#C9B6E4"}, slot="PROP_RIGHT"),
    ]},
    {"name": "Bubble", "story": 10, "items": [
        I("BubbleFishTee", "top", {"color": "#A0D8F1", "print": "fish", "printColor": "#FF9A8B", "step": 0.8,
                                   "neck": "crew", "trim": "#3F8EFC", "sleeve": "short", "cuff": "#3F8EFC"}),
        I("BubbleWaveShorts", "lower", {"kind": "shorts", "color": "#3F8EFC", "cuffColor": "#FFFFFF", "length": -1.8,
                                        "print": "dot", "printColor": "#A0D8F1", "step": 0.55}),
        I("BubbleWindbreaker", "jacket", {"color": "#FFE08A", "lapel": "round", "lapelColor": "#3F8EFC",
                                          "zip": "#3F8EFC", "cuff": "#3F8EFC", "hemTrim": "#3F8EFC"}),
        I("BubbleSocks", "sock", {"kind": "ankle", "color": "#FFFFFF", "print": "dot", "printColor": "#A0D8F1",
                                  "step": 0.35, "motifSize": 0.7, "cuff": "#3F8EFC"}),
        I("BubbleSneakers", "shoe", {"kind": "sneaker", "color": "#FFC94A", "sole": "#FFFFFF", "accent": "#3F8EFC"}),
        I("BubbleWhaleCap", "head", {"kind": "cap", "color": "#3F8EFC", "brim": "#2E6FCC", "badge": "fish",
                                     "badgeColor": "#FFFFFF"}, price=60),
        I("BubbleSpaceBuns", "hair", {"style": "buns", "color": "#3E3140", "fringe": "bangs", "tie": "#FFE08A"}),
        I("BubbleWand", "hand", {"kind": "wand", "color": "#A0D8F1", "tip": "bubble", "tipColor": "#A0D8F1",
                                 "stick": "#FF9A8B"}),
        I("BubblePenguin", "critter", {"kind": "penguin", "color": "#2E3A6B", "belly": "#FFFFFF", "beak": "#FFB066"},
          slot="PROP_CENTER"),
    ]},
]


# Each kind: the base that draws it (a drawing and its canvas) and the anchor its pivot sits on.
KINDS = {
    "top": (lambda look: (g.top(look), g.CANVAS["UPPER"]), "UPPER"),
    "dress": (lambda look: (g.top(look, dress=True), g.CANVAS["DRESS"]), "UPPER"),
    "jacket": (lambda look: (g.jacket(look), g.CANVAS["JACKET"]), "JACKET"),
    "lower": (g.lower, "SKIRT"),
    "sock": (g.sock, "SOCK"),
    "shoe": (g.shoe, "SHOE"),
    "head": (g.head, "HEAD"),
    "hair": (g.hair, "HAIR"),
    "hand": (g.hand, "HAND"),
    "critter": (g.critter, "PROP"),
    "thing": (g.thing, "PROP"),
}


def draw(item):
    base, anchor = KINDS[item["kind"]]
    d, box = base(item["look"])
    return d, box, g.ANCHOR[anchor]


def slot_of(item):
    return item["slot"] or SLOT_OF[item["kind"]]


def item_entry(item, box, pivot, cell):
    xmin, ymin, xmax, ymax = box
    cx, cy = (xmin + xmax) / 2 - pivot[0], (ymin + ymax) / 2 - pivot[1]
    r = lambda v: round(v, 3) + 0.0
    wear = {"type": "ItemWearable", "_itemSet": {"ref": "set"}, "_slotID": slot_of(item),
            "_slotConflict": ["LOWER"] if item["kind"] == "dress" else [], "_position": [0, 0, 0],
            "_costInCoin": item["price"], "_isRequireAds": item["ads"]}
    return {
        "name": item["name"], "layer": 8,
        "transform": {"position": [r(cell[0] - cx), r(cell[1] - cy), 0]},
        "components": [
            {"type": "SpriteRenderer", "_sprite": "art/wardrobe/%s/%s" % (item["set"], item["name"])},
            {"type": "BoxCollider", "_center": [r(cx), r(cy), 0], "_size": [r(xmax - xmin), r(ymax - ymin), 1]},
            wear,
        ],
    }


# The page titles on the book's tabs, in English, Vietnamese, Russian and Spanish.
TITLES = {
    "Drizzle": ["Drizzle", "Mưa phùn", "Морось", "Llovizna"],
    "Cocoa": ["Cocoa", "Ca cao", "Какао", "Cacao"],
    "Patisserie": ["Patisserie", "Tiệm bánh ngọt", "Кондитерская", "Pastelería"],
    "Snowflake": ["Snowflake", "Bông tuyết", "Снежинка", "Copo de nieve"],
    "Cranberry": ["Cranberry", "Nam việt quất", "Клюква", "Arándano"],
    "Nordic": ["Nordic", "Bắc Âu", "Скандинавский", "Nórdico"],
    "Spotlight": ["Spotlight", "Ánh đèn sân khấu", "В лучах софитов", "Bajo los focos"],
    "Ballerina": ["Ballerina", "Vũ công ba lê", "Балерина", "Bailarina"],
    "Magician": ["Magician", "Ảo thuật gia", "Фокусница", "Maga"],
    "Trailblazer": ["Trailblazer", "Nhà thám hiểm", "Следопыт", "Exploradora"],
    "Campfire": ["Campfire", "Lửa trại", "Костёр", "Fogata"],
    "Stargazer": ["Stargazer", "Người ngắm sao", "Звездочёт", "Astrónoma"],
    "Farmhand": ["Farmhand", "Nhà nông", "Фермерша", "Granjera"],
    "Sunflower": ["Sunflower", "Hoa hướng dương", "Подсолнух", "Girasol"],
    "Meadow": ["Meadow", "Đồng cỏ", "Луг", "Pradera"],
    "Sailor": ["Sailor", "Thủy thủ", "Морячка", "Marinera"],
    "Mermaid": ["Mermaid", "Nàng tiên cá", "Русалка", "Sirena"],
    "Bubble": ["Bubble", "Bong bóng", "Пузырьки", "Burbujas"],
}


def set_prefab(s, entries):
    """`s` names the set; its title in every language is s["titles"], else the table above."""
    titles = s.get("titles") or TITLES.get(s["name"])
    if not titles or len(titles) != 4 or not all(titles):
        raise ValueError("the set %s has no title in every language" % s["name"])
    return {
        "name": "%s 1" % s["name"],
        "components": [{"type": "ItemSets", "id": "set", "_catalogName": s["name"], "_catalogNameData": titles,
                        "_content": {"ref": "content"}, "_camera": {"ref": "cam"}, "_isHalfSet": False,
                        "_otherSets": ""}],
        "children": [
            {"name": "PageCamera", "transform": {"position": [0, 0, -20]},
             "components": [{"type": "Camera", "id": "cam", "enabled": False, "_orthographic": True,
                             "_orthographicSize": 18.68, "_clearFlags": "SolidColor",
                             "_backgroundColor": "#00000000", "_cullingMask": 256}]},
            {"name": "Content", "id": "content", "children": entries},
        ],
    }


def other_item_names(content, own):
    """Names of the items of every other file of the content: an item's name is its unlock key."""
    names = {}

    def walk(node, path):
        if isinstance(node, dict):
            comps = node.get("components")
            if isinstance(comps, list) and any(isinstance(c, dict) and c.get("type") == "ItemWearable" for c in comps):
                names[node.get("name")] = path
            for v in node.values():
                walk(v, path)
        elif isinstance(node, list):
            for v in node:
                walk(v, path)

    for root, _, files in os.walk(content):
        for f in files:
            path = os.path.join(root, f)
            if not f.endswith(".json") or os.path.normpath(path) in own:
                continue
            try:
                with open(path, encoding="utf-8") as fh:
                    walk(json.load(fh), os.path.relpath(path, content))
            except (ValueError, OSError):
                continue
    return names


def generate(content, write_json):
    from svgkit import write_svg
    own = {os.path.normpath(os.path.join(content, "prefabs/sets", s["name"] + ".json")) for s in SETS}
    taken = other_item_names(content, own)
    seen = set()
    for s in SETS:
        entries = []
        for cell, item in zip(CELLS, s["items"]):
            if item["name"] in seen:
                raise ValueError("two items are named " + item["name"])
            if item["name"] in taken:
                raise ValueError("%s is already an item of %s" % (item["name"], taken[item["name"]]))
            seen.add(item["name"])
            item["set"] = s["name"]
            d, box, pivot = draw(item)
            write_svg(os.path.join(content, "art/wardrobe", s["name"], item["name"] + ".svg"), d, box, pivot)
            entries.append(item_entry(item, box, pivot, cell))
        write_json(os.path.join(content, "prefabs/sets", s["name"] + ".json"), set_prefab(s, entries))


def folders(content):
    """The folders whose every file this generator writes."""
    return [os.path.join(content, "art/wardrobe", s["name"]) for s in SETS]


def sets_of(story):
    return ["prefabs/sets/" + s["name"] for s in SETS if s["story"] == story]
