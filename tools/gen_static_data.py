#!/usr/bin/env python3
"""Korvanne static data generator.

Writes assets/data/ItemsStaticData.xml (balance tables and every display text in English and
Russian) from the readable tables and formulas below. The output is deterministic: the same
script gives the same bytes on every run and machine, so the committed document can be checked
against it (tests/data/StaticDataContentTest.cpp does).

How to regenerate
-----------------
    python3 tools/gen_static_data.py            # rewrites assets/data/ItemsStaticData.xml
    python3 tools/gen_static_data.py --out F    # writes F instead
    python3 tools/gen_static_data.py --check    # exit 1 if the committed file is stale

Edit the tables or formulas here, never the XML by hand, then regenerate and commit both. The
script checks its own output before writing (tutorial numbers, costs the player can pay at that
stage, unlocks that match the level hints); the game's validator checks the rest at start-up.

Level limits must match src/data/Limits.h (MAX_LEVEL below). Python 3 standard library only.
"""

import argparse
import math
import os
import struct
import sys
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUT = os.path.join(ROOT, "assets", "data", "ItemsStaticData.xml")

KINDS = ["Wood", "Food", "Stone", "Steel", "Values", "Tallow"]

# --------------------------------------------------------------------------------------------
# Limits (keep in step with src/data/Limits.h)
# --------------------------------------------------------------------------------------------

HOUSES, SAWMILL, HERBALIST, QUARRY, FISHERY = 0, 1, 2, 3, 4
ALCHEMY, MARKET, RAIDS, HUNTSMANS = 10, 11, 12, 13
BUILDINGS = [HOUSES, SAWMILL, HERBALIST, QUARRY, FISHERY, ALCHEMY, MARKET, RAIDS, HUNTSMANS]
PRODUCTION = [HOUSES, SAWMILL, HERBALIST, QUARRY, FISHERY]

MAX_LEVEL = {HOUSES: 10, SAWMILL: 10, HERBALIST: 10, QUARRY: 10, FISHERY: 10,
             ALCHEMY: 5, MARKET: 5, RAIDS: 10, HUNTSMANS: 10}


def level_cap(building_level):
    return 5 * building_level + 5


MAX_EXP_LEVEL = level_cap(max(MAX_LEVEL[b] for b in PRODUCTION))  # 55
MAX_LVL_ROW = MAX_EXP_LEVEL + 1                                    # the cap reads one row above
MAX_RAID_RANK = MAX_LEVEL[RAIDS] + 1
MAX_CHEST_TIER = MAX_LEVEL[HUNTSMANS] + 1

# --------------------------------------------------------------------------------------------
# Experience levels. Row 0 lies below any experience and row 1 at 0, so a new game stands at
# level 1 (where the tutorial starts); from row 2 on, level n begins at BASE * (n - 1)^3.3.
# A power a little above cubic: each level takes a little longer than the one before while the
# experience per run grows with the elements unlocked. With these bases the player reaches
# levels 2, 3 and 4 in the first session and about level 20 after a week of four sessions a
# day (docs/balance.md; tests/balance checks it by simulation).
# --------------------------------------------------------------------------------------------

LVL_BASE = {"Player": 3.2, "Axe": 1.6, "Scythe": 1.9, "Pickaxe": 1.9, "Fishrod": 1.9}
LVL_POWER = 3.3
# The first player levels are at least this much apart, so the first run is all axe (the scythe
# comes at level 2) and brings the tutorial's wood.
LVL_LINEAR = {"Player": 20, "Axe": 0, "Scythe": 0, "Pickaxe": 0, "Fishrod": 0}


def lvl_threshold(kind, n):
    if n == 0:
        return -1
    if n == 1:
        return 0
    return round(max(LVL_LINEAR[kind] * (n - 1), LVL_BASE[kind] * (n - 1) ** LVL_POWER), 1)


# --------------------------------------------------------------------------------------------
# Instruments: delay between strikes (s) shrinks 1.5 % per level, power grows 5 % per level:
# together a little slower than the elements that unlock and the cart that grows, so a full
# cart keeps taking one to three minutes (docs/balance.md).
# --------------------------------------------------------------------------------------------

INSTRUMENTS = {  # name: (delay at level 1, shortest delay)
    "Axe": (0.5, 0.2),
    "Scythe": (0.35, 0.15),
    "Pickaxe": (0.6, 0.25),
    "Fishrod": (0.8, 0.3),
}


def strike_delay(instrument, level):
    start, floor = INSTRUMENTS[instrument]
    return round(max(floor, start * 0.985 ** max(level - 1, 0)), 3)


def strike_power(level):
    return round(1.05 ** max(level - 1, 0), 2)


# --------------------------------------------------------------------------------------------
# Elements. The unlock level of each element is the instrument level at which its hint
# ("new tree", "iron ore found" ...) is announced, so the hint and the spawn arrive together.
# Columns: id, name, Russian name, unlock level, HP, Exp, yields.
# --------------------------------------------------------------------------------------------

TREES = [  # axe, ids 0..
    (0, "Birch", "берёза", 0, 4, 1, {"Wood": 2}),
    (1, "Pine", "сосна", 3, 5, 2, {"Wood": 3}),
    (2, "Oak", "дуб", 5, 6, 3, {"Wood": 4}),
    (3, "Spruce", "ель", 10, 8, 4, {"Wood": 6}),
    (4, "Maple", "клён", 18, 12, 5, {"Wood": 8}),
    (5, "Ash", "ясень", 23, 16, 6, {"Wood": 10}),
    (6, "Linden", "липа", 28, 21, 7, {"Wood": 13}),
    (7, "Cedar", "кедр", 33, 28, 8, {"Wood": 16}),
    (8, "Redwood", "секвойя", 38, 36, 10, {"Wood": 20}),
]

CROPS = [  # scythe, ids 100..
    (100, "Wheat", "пшеница", 0, 4, 1, {"Food": 2}),
    (101, "Carrot", "морковь", 5, 4, 2, {"Food": 3}),
    (102, "Potato", "картофель", 9, 5, 3, {"Food": 4}),
    (103, "Cabbage", "капуста", 14, 7, 4, {"Food": 6}),
    (104, "Pumpkin", "тыква", 22, 11, 6, {"Food": 8}),
    (105, "Sunflower", "подсолнух", 29, 16, 8, {"Food": 11}),
]

STONES = [  # pickaxe, ids 200..
    (200, "Boulder", "валун", 0, 5, 1, {"Stone": 2}),
    (201, "Limestone", "известняк", 5, 7, 2, {"Stone": 4}),
    (202, "Iron ore", "железная руда", 9, 9, 3, {"Stone": 2, "Steel": 2}),
    (203, "Silver ore", "серебряная руда", 17, 14, 5, {"Stone": 2, "Steel": 1, "Values": 2}),
    (204, "Gold vein", "золотая жила", 24, 20, 7, {"Steel": 1, "Values": 5}),
]

FISH = [  # fishing rod, ids 300..
    (300, "Perch", "окунь", 0, 4, 1, {"Food": 1, "Tallow": 1}),
    (301, "Pike", "щука", 5, 5, 2, {"Food": 2, "Tallow": 2}),
    (302, "Carp", "карп", 10, 7, 4, {"Food": 3, "Tallow": 3}),
    (303, "Salmon", "лосось", 17, 11, 6, {"Food": 4, "Tallow": 5}),
]

ELEMENTS = [("Axe", TREES), ("Scythe", CROPS), ("Pickaxe", STONES), ("Fishrod", FISH)]

# Instruments the player may use, by player level (the scythe, pickaxe and rod hints).
PLAYER_INSTRUMENTS = {0: 0, 2: 1, 3: 2, 4: 3}

# --------------------------------------------------------------------------------------------
# Level hints: (level, text id). Instrument hints and element hints alternate; the element
# hints must fall exactly on the unlock levels above (checked below).
# --------------------------------------------------------------------------------------------

INSTRUMENT_HINT_LEVELS = {
    "Axe": [2, 6, 11, 16, 21, 26, 31, 36, 41, 46, 51],
    "Scythe": [4, 6, 11, 16, 21, 26, 31, 36, 41, 46],
    "Pickaxe": [4, 6, 11, 16, 21, 26, 31, 36, 41, 46],
    "Fishrod": [4, 6, 11, 16, 21],
}
ELEMENT_HINT_LEVELS = {
    "Axe": [3, 5, 10, 18, 23, 28, 33, 38],
    "Scythe": [5, 9, 14, 22, 29],
    "Pickaxe": [5, 9, 17, 24],
    "Fishrod": [5, 10, 17],
}

# --------------------------------------------------------------------------------------------
# Buildings: upgrade cost of level L = base * (L + 1)^2 * GROWTH^L, each kind from its first
# level on. The square follows the income, which grows about linearly with the stage; the mild
# exponent makes each level take a little longer than the one before.
# Costs use only what the player can gather at that stage (see check_costs): Wood, Food and
# Stone from the start; Tallow from the fishing rod; Steel and gold once raids, chests and ore
# are going. The top level's row has no cost: upgrading ends there.
# --------------------------------------------------------------------------------------------

GROWTH = 1.25

BUILDING_COSTS = {  # building: {kind: (first level, amount at level 0)}
    SAWMILL: {"Wood": (0, 30), "Stone": (1, 30), "Tallow": (2, 10), "Steel": (3, 15),
              "Values": (4, 20)},
    HOUSES: {"Wood": (0, 80), "Food": (0, 60), "Stone": (1, 40), "Values": (2, 30),
             "Steel": (3, 20), "Tallow": (4, 15)},
    HERBALIST: {"Wood": (0, 60), "Food": (0, 30), "Stone": (1, 30), "Tallow": (2, 10),
                "Steel": (3, 15), "Values": (4, 20)},
    QUARRY: {"Wood": (0, 80), "Food": (0, 40), "Stone": (1, 60), "Steel": (2, 20),
             "Values": (3, 25), "Tallow": (4, 15)},
    FISHERY: {"Wood": (0, 70), "Food": (0, 40), "Stone": (1, 40), "Tallow": (1, 20),
              "Steel": (3, 15), "Values": (4, 20)},
    ALCHEMY: {"Wood": (0, 60), "Food": (0, 40), "Stone": (1, 40), "Tallow": (1, 20),
              "Steel": (2, 20), "Values": (2, 30)},
    MARKET: {"Wood": (0, 80), "Stone": (0, 40), "Food": (1, 40), "Values": (2, 50),
             "Steel": (3, 20), "Tallow": (3, 20)},
    RAIDS: {"Wood": (0, 60), "Food": (0, 60), "Stone": (1, 40), "Steel": (2, 20),
            "Values": (3, 30), "Tallow": (4, 20)},
    HUNTSMANS: {"Wood": (0, 60), "Food": (0, 40), "Stone": (1, 40), "Tallow": (1, 20),
                "Steel": (3, 20), "Values": (3, 30)},
}

# Earliest building level at which a cost may ask for each kind.
KIND_FIRST_STAGE = {"Wood": 0, "Food": 0, "Stone": 0, "Tallow": 1, "Steel": 2, "Values": 2}

# Workers of a production building: one per level; level 0 is an empty plot.
def workers(building, level):
    return level if building in PRODUCTION else 0


# Per production building (row = building id): output of one worker per second, and one hour
# of food for one worker. Every building earns more than its workers eat. Time away is worth
# coming back for: from the first fed Sawmill on, four hours of the workers a player has are
# worth at least one run of the same stage and twelve hours at least three (docs/balance.md).
# The Sawmill carries that alone (a worker cuts 18 wood an hour, more than a first run's
# wood in four hours) and eats wood, so the wood left after the tutorial feeds it; the others add about half
# a gold's worth a worker-hour (gold worth by the market's prices: wood and food 0.4, stone
# 0.625, steel 2.67, tallow 1.5).
WORKERS = [
    ({"Values": 0.00016}, {"Food": 0.3, "Wood": 0.15}),          # Houses: rent in gold
    ({"Wood": 0.005}, {"Wood": 2}),                              # Sawmill
    ({"Food": 0.0005}, {"Food": 0.25}),                          # Herbalist
    ({"Stone": 0.00021, "Steel": 0.000021}, {"Food": 0.3}),      # Quarry
    ({"Food": 0.00016, "Tallow": 0.00011}, {"Wood": 0.22, "Food": 0.1}),  # Fishery
]

# --------------------------------------------------------------------------------------------
# Energy by Huntsmans level: more energy, faster restore, bigger cart, more chests per run.
# --------------------------------------------------------------------------------------------


def energy_row(level):
    return {"ID": level, "Count": 10 + level, "RestoreTime": 600 - 30 * level,
            "Capacity": 30 + 5 * level, "Chests": 2 + level // 2}


# --------------------------------------------------------------------------------------------
# Chests: row L prices a lock-pick order at lodge level L and times it; row Q holds what a
# chest of quality Q contains (chests are found at quality lodge level + 1, so row 0's contents
# are never drawn).
# --------------------------------------------------------------------------------------------

CHEST_ORDER = {"Wood": (0, 30), "Food": (0, 20), "Tallow": (1, 10), "Steel": (3, 10)}
CHEST_CONTENTS = {  # kind: (min, max) at quality 1, x 1.35 per quality (orders grow 1.3)
    "Wood": (20, 40), "Food": (15, 30), "Stone": (10, 25), "Steel": (2, 6),
    "Values": (3, 8), "Tallow": (5, 12)}


def chest_row(tier):
    row = {"ID": tier}
    for kind in KINDS:
        first, base = CHEST_ORDER.get(kind, (None, 0))
        row[kind] = nice(base * 1.3 ** tier) if first is not None and tier >= first else 0
    scale = 1.35 ** (tier - 1) if tier > 0 else 0
    for kind in KINDS:
        lo, hi = CHEST_CONTENTS[kind]
        row[kind + "Min"] = nice(lo * scale)
        row[kind + "Max"] = nice(hi * scale)
    row["Time"] = 300 + 60 * tier
    return row


# --------------------------------------------------------------------------------------------
# Raids by rank (= Raids level + 1): supplies to send, loot range, duration. Rank 0 is never
# offered; its row mirrors rank 1 so the table can be read by position.
# --------------------------------------------------------------------------------------------

RAID_COST = {"Wood": (1, 50), "Food": (1, 40), "Stone": (3, 30), "Tallow": (4, 20)}
RAID_LOOT = {"Wood": (40, 80), "Stone": (30, 60), "Steel": (5, 15), "Values": (10, 25),
             "Tallow": (5, 15)}


def raid_row(rank):
    r = max(rank, 1)
    scale = 1.5 ** (r - 1)
    row = {"ID": rank}
    for kind in KINDS:
        first, base = RAID_COST.get(kind, (None, 0))
        row[kind] = nice(base * scale) if first is not None and r >= first else 0
    for kind in KINDS:
        lo, hi = RAID_LOOT.get(kind, (0, 0))
        row[kind + "Min"] = nice(lo * scale)
        row[kind + "Max"] = nice(hi * scale)
    row["Length"] = 600 + 300 * (r - 1)
    return row


# --------------------------------------------------------------------------------------------
# Potions (position = potion id). The window offers the first three.
# --------------------------------------------------------------------------------------------

POTIONS = [
    # name, bonus, cost, craft time (s), boost time (s), multiplier
    ("Potion of Haste", "Speed", {"Wood": 20, "Food": 30}, 600, 300, 0.25),
    ("Potion of Strength", "Power", {"Food": 40, "Stone": 20, "Tallow": 10}, 900, 300, 0.5),
    ("Potion of Plenty", "Resources", {"Food": 50, "Steel": 10, "Values": 10}, 1200, 300, 0.5),
    ("Elixir of Swiftness", "Speed", {"Food": 120, "Tallow": 40, "Values": 30}, 1800, 600, 0.5),
    ("Elixir of Fortune", "Resources", {"Food": 150, "Steel": 40, "Values": 60}, 2400, 600, 1.0),
]

# --------------------------------------------------------------------------------------------
# Packs. Bank packs are the store products "0", "1", "2" (real money, no gold price); Market
# packs cost gold and have ids 100, 101, ... Everything but gold grows with the player's level.
# --------------------------------------------------------------------------------------------

BANK_PACKS = [
    (0, "Pouch of gold", 11220, 0.99, {"Values": 100}),
    (1, "Chest of gold", 11221, 4.99, {"Values": 600, "Wood": 50, "Food": 50}),
    (2, "Royal treasury", 11222, 9.99,
     {"Values": 1500, "Wood": 100, "Food": 100, "Stone": 100, "Steel": 50, "Tallow": 50}),
]

MARKET_PACKS = [
    (100, "Bundle of logs", 11230, 20, {"Wood": 50}),
    (101, "Sack of grain", 11231, 20, {"Food": 50}),
    (102, "Cart of stone", 11232, 25, {"Stone": 40}),
    (103, "Steel ingots", 11233, 40, {"Steel": 15}),
    (104, "Barrel of tallow", 11234, 30, {"Tallow": 20}),
    (105, "Village supplies", 11235, 45, {"Wood": 40, "Food": 40, "Stone": 30}),
]

# --------------------------------------------------------------------------------------------
# Texts: id -> (English, Russian).
# --------------------------------------------------------------------------------------------

BUILDING_NAMES = {
    HOUSES: ("Houses", "Дома"),
    SAWMILL: ("Sawmill", "Лесопилка"),
    HERBALIST: ("Herbalist's Hut", "Хижина травника"),
    QUARRY: ("Quarry", "Каменоломня"),
    FISHERY: ("Fishing Pier", "Рыбацкая пристань"),
    ALCHEMY: ("Alchemist's Lab", "Лаборатория алхимика"),
    MARKET: ("Market", "Рынок"),
    RAIDS: ("Raid Camp", "Штаб набегов"),
    HUNTSMANS: ("Huntsmen's Lodge", "Охотничий домик"),
}

TEXTS = {
    # Player level hints.
    1: ("The scythe is yours! Reap crops to feed your workers.",
        "Теперь у вас есть коса! Собирайте урожай — будет чем кормить работников."),
    2: ("The pickaxe is yours! Break rocks for stone and ore.",
        "Теперь у вас есть кирка! Разбивайте камни — добывайте камень и руду."),
    3: ("The fishing rod is yours! Fish bring food and tallow.",
        "Теперь у вас есть удочка! Рыба — это еда и жир."),
    0: ("Level 5! To grow further, upgrade the Houses — settlers will pay you rent in gold.",
        "Уровень 5! Чтобы расти дальше, улучшите Дома — поселенцы будут платить вам золотом."),
    # Level caps.
    900: ("You have reached your level limit. Upgrade the Houses to grow further.",
          "Вы достигли предела уровня. Улучшите Дома, чтобы расти дальше."),
    1900: ("Your axe has reached its limit. Upgrade the Sawmill!",
           "Топор достиг предела. Улучшите лесопилку!"),
    2900: ("Your scythe has reached its limit. Upgrade the Herbalist's Hut!",
           "Коса достигла предела. Улучшите хижину травника!"),
    3900: ("Your pickaxe has reached its limit. Upgrade the Quarry!",
           "Кирка достигла предела. Улучшите каменоломню!"),
    4900: ("Your fishing rod has reached its limit. Upgrade the Fishing Pier!",
           "Удочка достигла предела. Улучшите рыбацкую пристань!"),
    # Axe.
    1000: ("Your axe got better! Every level makes it faster and stronger.",
           "Топор стал лучше! С каждым уровнем он бьёт быстрее и сильнее."),
    1001: ("A sharpened axe! Trees fall faster now.",
           "Топор заточен! Теперь деревья падают быстрее."),
    1002: ("A woodcutter's axe! Your swing hits much harder.",
           "Топор лесоруба! Удар стал заметно сильнее."),
    1003: ("A steel axe! Even the hardest wood gives way.",
           "Стальной топор! Теперь вам по силам даже самая твёрдая древесина."),
    1004: ("A forester's axe! Chop faster than ever.",
           "Топор лесничего! Рубите быстрее прежнего."),
    1005: ("A master's axe! Even ancient trees yield to it.",
           "Топор мастера! Ему поддаются даже вековые деревья."),
    1006: ("A runed axe! Every blow counts.",
           "Рунный топор! Каждый удар на счету."),
    1007: ("Your axe is mightier still!",
           "Ваш топор стал ещё мощнее!"),
    # Scythe.
    2000: ("Your scythe got better! Reap faster and gather more.",
           "Коса стала лучше! Косите быстрее и собирайте больше."),
    2001: ("A sharpened scythe! Reaping goes faster now.",
           "Коса наточена! Косить стало быстрее."),
    2002: ("A reaper's scythe! Your swing hits much harder.",
           "Коса жнеца! Взмах стал заметно сильнее."),
    2003: ("A steel scythe! Even tough stalks give way.",
           "Стальная коса! Поддаются даже жёсткие стебли."),
    2004: ("A farmer's pride! Harvest faster than ever.",
           "Гордость земледельца! Собирайте урожай быстрее прежнего."),
    2005: ("A master's scythe! Not a single ear is left behind.",
           "Коса мастера! Ни один колосок не останется в поле."),
    2006: ("Your scythe is mightier still!",
           "Ваша коса стала ещё мощнее!"),
    # Pickaxe.
    3000: ("Your pickaxe got better! Rocks crack faster.",
           "Кирка стала лучше! Камни колются быстрее."),
    3001: ("A sharpened pickaxe! Stone splits with ease.",
           "Кирка наточена! Камень раскалывается легко."),
    3002: ("A miner's pickaxe! Your blows hit much harder.",
           "Кирка горняка! Удары стали заметно сильнее."),
    3003: ("A steel pickaxe! Even granite cracks.",
           "Стальная кирка! Трескается даже гранит."),
    3004: ("A prospector's pickaxe! Dig faster than ever.",
           "Кирка рудознатца! Копайте быстрее прежнего."),
    3005: ("A master's pickaxe! No vein can hide from you.",
           "Кирка мастера! От вас не скроется ни одна жила."),
    3006: ("Your pickaxe is mightier still!",
           "Ваша кирка стала ещё мощнее!"),
    # Fishing rod.
    4000: ("Your fishing rod got better! Fish bite more often.",
           "Удочка стала лучше! Рыба клюёт чаще."),
    4001: ("A new fishing line! Fewer fish get away.",
           "Новая леска! Рыба срывается реже."),
    4002: ("An angler's rod! You reel in your catch faster.",
           "Удочка рыболова! Вытаскивайте улов быстрее."),
    4003: ("A sturdy rod! Even a big fish won't escape.",
           "Крепкая удочка! Не уйдёт даже крупная рыба."),
    4004: ("A master's rod! Every cast brings a catch.",
           "Удочка мастера! Что ни заброс, то улов."),
    # Reminders.
    10030: ("The forest is waiting!", "Лес ждёт!"),
    10031: ("Your energy is back. Time for a new trip!",
            "Энергия восстановилась. Пора в новый поход!"),
    10032: ("The village misses you!", "Деревня скучает без вас!"),
    10033: ("Your workers are waiting for orders, and the chests are still unopened.",
            "Работники ждут указаний, а сундуки до сих пор не открыты."),
    10034: ("Your potion is ready!", "Зелье готово!"),
    10035: ("The alchemist has finished brewing. Come and collect your potion.",
            "Алхимик закончил варку. Заберите своё зелье!"),
    # Settings.
    11000: ("English", "Английский"),
    11001: ("Russian", "Русский"),
    11010: ("Low", "Низкое"),
    11011: ("High", "Высокое"),
    11020: ("On", "Вкл."),
    11021: ("Off", "Выкл."),
    11040: ("30 FPS", "30 кадров/с"),
    11041: ("45 FPS", "45 кадров/с"),
    11042: ("60 FPS", "60 кадров/с"),
    # Market lot.
    11210: ("You get:", "Вы получите:"),
    11211: ("Price:", "Цена:"),
    11220: ("A handful of gold to get things moving.",
            "Горсть золота, чтобы дело пошло бодрее."),
    11221: ("A heavy chest of gold with some supplies on top.",
            "Тяжёлый сундук золота, а в придачу — немного припасов."),
    11222: ("The royal treasury: gold and every resource the village needs.",
            "Королевская казна: золото и всё, что нужно деревне."),
    11230: ("Freshly cut logs, ready for building.",
            "Свежие брёвна — хоть сейчас на стройку."),
    11231: ("A sack of grain to keep your workers fed.",
            "Мешок зерна, чтобы работники не голодали."),
    11232: ("A cart of hewn stone.", "Телега тёсаного камня."),
    11233: ("Steel ingots from the best smiths.", "Стальные слитки от лучших кузнецов."),
    11234: ("A barrel of tallow for lamps and potions.",
            "Бочка жира для светильников и зелий."),
    11235: ("A bit of everything for a growing village.",
            "Всего понемногу для растущей деревни."),
    # Raids window.
    11400: ("Rank", "Ранг"),
    11401: ("— ready", "— отряд готов"),
    11402: ("The party is gathered. Pay for supplies and send it out.",
            "Отряд собран. Снарядите его в путь."),
    11403: ("— on the way", "— в пути"),
    11404: ("The party is on an expedition. Wait for it to come back.",
            "Отряд в походе. Дождитесь его возвращения."),
    11405: ("— back", "— вернулся"),
    11406: ("The party is back with loot. Claim your reward!",
            "Отряд вернулся с добычей. Заберите награду!"),
    11407: ("Time left", "Осталось"),
    # Huntsmen.
    11450: ("Chest quality", "Качество сундуков"),
    # Map.
    11501: ("Your village", "Ваша деревня"),
    11502: ("Score", "Очки"),
    11503: ("Raid", "Набег"),
    11504: ("Ready to set out", "Готов к выходу"),
    11505: ("On the way", "В пути"),
    11506: ("Back with loot", "Вернулся с добычей"),
    # Window labels.
    13000: ("PLAY", "ИГРАТЬ"),
    13001: ("Map", "Карта"),
    13002: ("< Village", "< Деревня"),
    13003: ("World map", "Карта мира"),
    13004: ("No energy: rest a while", "Нет энергии — отдохните немного"),
    13005: ("Time x10 (advert)", "Время x10 (реклама)"),
    13006: ("No advert", "Рекламы нет"),
    13007: ("Time x10", "Время x10"),
    13008: ("Free boost: strikes twice as fast", "Бесплатное ускорение: удары вдвое быстрее"),
    13009: ("Fast strikes", "Быстрые удары"),
    13010: ("Next free boost in", "Следующее ускорение через"),
    13011: ("Cart", "Тележка"),
    13012: ("Chests", "Сундуки"),
    13013: ("Pick the locks", "Вскройте замки"),
    13014: ("lock picks", "отмычки"),
    13015: ("pick", "отмычка"),
    13016: ("RAGE!", "ЯРОСТЬ!"),
    13017: ("Rage", "Ярость"),
    13018: ("Level up!", "Новый уровень!"),
    13019: ("Cart is full!", "Тележка полна!"),
    13020: ("No room for chests", "Сундуки больше не помещаются"),
    13021: ("The ground moves: hold on a tree and follow it",
            "Земля движется: удерживайте палец на дереве и ведите за ним"),
    13022: ("Chest stored: {n} in the lodge", "Сундук сохранён, в домике охотников: {n}"),
    13023: ("The chest jammed: no lock pick left", "Сундук заклинило: отмычек не осталось"),
    13024: ("The chest jammed: no room for more chests this run",
            "Сундук заклинило: в этом походе больше нет места для сундуков"),
    13025: ("The chest was left behind", "Сундук остался позади"),
    13026: ("Cut {n} of {max}", "Добыто {n} из {max}"),
    13030: ("Run complete", "Поход окончен"),
    13031: ("Your cart brought home:", "Ваша тележка привезла:"),
    13032: ("Double it: watch an advert", "Удвоить за просмотр рекламы"),
    13033: ("No advert yet", "Реклама пока не готова"),
    13034: ("Doubling already used this run", "В этом походе удвоение уже было"),
    13035: ("Collect", "Забрать"),
    13036: ("Doubled!", "Удвоено!"),
    13037: ("Great", "Отлично"),
    13040: ("An upgrade lets you grow", "Улучшите здание, чтобы расти дальше"),
    13041: ("Level", "Уровень"),
    13042: ("Building", "Здание"),
    13043: ("Workers", "Работники"),
    13044: ("Level cap", "Предел уровня"),
    13045: ("Next level brings a new potion:", "Следующий уровень откроет новое зелье:"),
    13046: ("Top level reached", "Достигнут высший уровень"),
    13047: ("Upgrade cost", "Стоимость улучшения"),
    13048: ("Upgrade", "Улучшить"),
    13049: ("Open", "Открыть"),
    13050: ("Food", "Еда"),
    13051: ("Upgrade the building to hire workers", "Улучшите здание, чтобы нанять работников"),
    13052: ("Makes per hour", "Производит за час"),
    13053: ("One hour of food costs", "Еда на час стоит"),
    13054: ("Feed", "Накормить"),
    13060: ("Close", "Закрыть"),
    13061: ("Test advert", "Тестовая реклама"),
    13062: ("Reward in", "Награда через"),
    13063: ("Skip (no reward)", "Пропустить (без награды)"),
    13064: ("Korvanne", "Korvanne"),
    13065: ("a little farming village", "маленькая деревня земледельцев"),
    13066: ("Tap to start", "Нажмите, чтобы начать"),
    13067: ("Leaderboard", "Таблица лидеров"),
    13068: ("Purchase complete", "Покупка совершена"),
    13070: ("Unlocks at player level {n}", "Откроется на {n}-м уровне игрока"),
    13071: ("Unlocks at axe level {n}", "Откроется на {n}-м уровне топора"),
    13072: ("Unlocks at scythe level {n}", "Откроется на {n}-м уровне косы"),
    13073: ("Unlocks at pickaxe level {n}", "Откроется на {n}-м уровне кирки"),
    13074: ("Unlocks at fishing rod level {n}", "Откроется на {n}-м уровне удочки"),
    13100: ("Send", "Отправить"),
    13101: ("Claim", "Забрать"),
    13102: ("On the map", "На карте"),
    13103: ("No raids on offer. The next one comes in", "Набегов пока нет. Следующий появится через"),
    13104: ("Supplies", "Припасы"),
    13105: ("Loot", "Добыча"),
    13106: ("Missing:", "Не хватает:"),
    13107: ("You", "Вы"),
    13108: ("Drag to look around. Tap a raid to open it.",
            "Перетащите карту, чтобы осмотреться. Нажмите на набег, чтобы открыть его."),
    13109: ("Rivals", "Соперники"),
    13110: ("Offline: the rivals are as they were when last online",
            "Нет связи: соперники такие, какими были при последнем подключении"),
    13111: ("Your name for rivals", "Ваше имя для соперников"),
    13112: ("Type a name: Enter keeps it, Esc goes back", "Введите имя: Enter — сохранить, Esc — отменить"),
    13080: ("Sound off", "Звук выключен"),
    13081: ("Sound on", "Звук включён"),
    13082: ("Screenshot saved: {path}", "Снимок экрана сохранён: {path}"),
    # The player's own copy of the record; what the record has to tell.
    13500: ("Your record is saved to {path}", "Ваш прогресс сохранён в файл {path}"),
    13501: ("Your record is copied to the clipboard", "Прогресс скопирован в буфер обмена"),
    13502: ("Load this record?", "Загрузить этот прогресс?"),
    13503: ("Player level {n}", "Уровень игрока: {n}"),
    13504: ("Save number {n}", "Номер сохранения: {n}"),
    13505: ("Saved on {time}", "Сохранено {time}"),
    13506: ("An older copy without a date", "Старая копия без даты"),
    13507: ("Your present record goes into the backups, so you can return to it.",
            "Нынешний прогресс попадёт в резервные копии — к нему можно будет вернуться."),
    13508: ("Load it", "Загрузить"),
    13510: ("The record is loaded", "Прогресс загружен"),
    13511: ("This copy cannot be used", "Эту копию нельзя использовать"),
    13512: ("The file cannot be read: {path}", "Не удаётся прочитать файл: {path}"),
    13513: ("OK", "Понятно"),
    13514: ("The copy could not be saved", "Не удалось сохранить копию"),
    13520: ("About your saved game", "О вашем сохранении"),
    13521: ("Your saved game could not be read. It is kept unchanged, and the game goes on from the backup of {time} (save {n}).",
            "Не удалось прочитать сохранение. Оно оставлено как есть, а игра продолжается с резервной копии от {time} (сохранение {n})."),
    13522: ("Your saved game could not be read. It is kept unchanged, and a new game begins.",
            "Не удалось прочитать сохранение. Оно оставлено как есть, и начинается новая игра."),
    13523: ("The game could not be saved (is the disk full?). It will try again at the next save.",
            "Не удалось сохранить игру (возможно, диск заполнен). Попытка повторится при следующем сохранении."),
    13540: ("Your record…", "Ваш прогресс…"),
    13541: ("Your record", "Ваш прогресс"),
    13542: ("Save number {n}, player level {l}", "Сохранение № {n}, уровень игрока {l}"),
    13543: ("Save a copy in {folder}", "Сохранить копию в папку «{folder}»"),
    13544: ("Copy it to the clipboard", "Скопировать в буфер обмена"),
    13545: ("Load a copy from the clipboard", "Загрузить копию из буфера обмена"),
    13546: ("Load {file}", "Загрузить {file}"),
    13547: ("Backup of {time}: save {n}, level {l}", "Копия от {time}: сохранение {n}, уровень {l}"),
    13548: ("(replaced by the cloud copy)", "(заменена облачной копией)"),
    13549: ("Documents", "Документы"),
    13550: ("Desktop", "Рабочий стол"),
    13551: ("Downloads", "Загрузки"),
    13552: ("Save", "Сохранить"),
    13553: ("Copy", "Копировать"),
    13554: ("Paste", "Вставить"),
    13555: ("Load", "Загрузить"),
    13556: ("Restore", "Вернуть"),
    13557: ("Go back to this backup?", "Вернуться к этой копии?"),
    13558: ("The backup is restored", "Копия восстановлена"),
    13530: ("The copy is empty.", "Копия пуста."),
    13531: ("The copy is larger than 1 MiB, more than any record.",
            "Копия больше 1 МиБ — таких сохранений не бывает."),
    13532: ("This is not a copy of a Korvanne record.", "Это не копия прогресса Korvanne."),
    13533: ("The copy is damaged or cut short.", "Копия повреждена или обрезана."),
    13534: ("The copy was made by a newer version of the game. Update the game to load it.",
            "Копия сделана более новой версией игры. Обновите игру, чтобы её загрузить."),
    13535: ("The record in the copy holds values no game makes.",
            "В копии есть значения, которых не бывает в игре."),
    # Tutorial buttons and the start pages.
    13300: ("Next", "Далее"),
    13301: ("Look inside", "Заглянуть"),
    13302: ("Let's go!", "Вперёд!"),
    13303: ("Wood: {n} of {goal}", "Древесина: {n} из {goal}"),
    13310: ("Choose your language", "Выберите язык"),
    13311: ("English", "English"),
    13312: ("Русский", "Русский"),
    13313: ("A little village at the edge of the forest needs a hand. Chop wood, reap crops, "
            "break stone and fish the river, and watch it grow.",
            "Маленькой деревне на опушке леса нужна помощь. Рубите лес, собирайте урожай, "
            "добывайте камень, ловите рыбу — и деревня будет расти."),
    13314: ("The village works even while you are away: fed workers keep producing, potions "
            "brew and raids go on.",
            "Деревня живёт и без вас: сытые работники продолжают трудиться, зелья варятся, "
            "отряды ходят в набеги."),
    13315: ("Start", "Начать"),
    # The settings panel.
    13400: ("Settings", "Настройки"),
    13401: ("Language", "Язык"),
    13402: ("Graphics", "Графика"),
    13403: ("Sound", "Звук"),
    13404: ("Frame rate", "Частота кадров"),
    13405: ("Interface size", "Размер интерфейса"),
    13406: ("Reduce motion", "Меньше движения"),
    13407: ("On", "Вкл."),
    13408: ("Off", "Выкл."),
    13409: ("{n}%", "{n}\u00a0%"),
    13410: ("Limited by the window size", "Ограничено размером окна"),
    13411: ("Done", "Готово"),
    13412: ("The screenshot could not be saved: {path}",
            "Не удалось сохранить снимок экрана: {path}"),
    13413: ("Power saving", "Энергосбережение"),
    13414: ("On battery", "От батареи"),
    # The rating prompt.
    13420: ("Enjoying Korvanne?", "Вам нравится Korvanne?"),
    13421: ("Tap a star to rate the game", "Нажмите на звезду, чтобы оценить игру"),
    13422: ("Rate", "Оценить"),
    13423: ("Later", "Позже"),
    # Number formats: the decimal separator and the duration units.
    13440: (".", ","),
    13441: ("hrs", "ч"),
    13442: ("min", "мин"),
    13443: ("sec", "сек"),
    13444: ("{ms} ms  {fps} fps", "{ms} мс  {fps} кадров/с"),
    # The suffixes of short numbers: thousands and millions.
    13445: ("K", "к"),
    13446: ("M", "м"),
    # A date and time on the player's clock.
    13447: ("{y}-{mo}-{d} {h}:{mi}", "{d}.{mo}.{y} {h}:{mi}"),
    # Huntsmen's lodge.
    13200: ("Energy", "Энергия"),
    13201: ("A cart holds", "В тележку помещается"),
    13202: ("Next energy in", "Следующая энергия через"),
    13203: ("Lock picks", "Отмычки"),
    13204: ("Order a lock pick", "Заказать отмычку"),
    13205: ("An order costs", "Заказ стоит"),
    13206: ("Ready in", "Будет готово через"),
    13207: ("The lock-pick stock is full", "Запас отмычек полон"),
    13208: ("Chests per run", "Сундуков за поход"),
    13209: ("Your chests", "Ваши сундуки"),
    13210: ("Open one", "Открыть один"),
    13211: ("Open all", "Открыть все"),
    13212: ("Quality {n}", "Качество {n}"),
    13213: ("No chests yet: find them on your runs",
            "Сундуков пока нет — ищите их в походах"),
    13214: ("Chest opened!", "Сундук открыт!"),
    13215: ("Chests opened: {n}", "Открыто сундуков: {n}"),
    # Alchemist's lab.
    13220: ("Brew", "Сварить"),
    13221: ("Drink", "Выпить"),
    13222: ("Brewing, ready in", "Варится, будет готово через"),
    13223: ("Ingredients", "Ингредиенты"),
    13224: ("Not enough:", "Не хватает:"),
    13225: ("Potions at work", "Действующие зелья"),
    13226: ("The shelf is full", "Полка заполнена"),
    13227: ("Already at work", "Уже действует"),
    13228: ("Nothing to drink yet", "Пока нечего выпить"),
    # Market.
    13240: ("Bank", "Банк"),
    13241: ("Goods", "Товары"),
    13242: ("{n} coins", "{n} монет"),
    13243: ("Buy", "Купить"),
    13244: ("The store is not available right now", "Магазин сейчас недоступен"),
    13245: ("Test store", "Тестовый магазин"),
    13246: ("Confirm your purchase", "Подтвердите покупку"),
    13247: ("Pay {price}", "Оплатить {price}"),
    13248: ("Cancel", "Отмена"),
    # The coins after an amount of few (2-4, 22-24) and of one (1, 21) in Russian; 13242 is many.
    13249: ("{n} coins", "{n} монеты"),
    13250: ("{n} coins", "{n} монета"),
    # Welcome back.
    13260: ("Welcome back!", "С возвращением!"),
    13261: ("You were away for {time}", "Вас не было {time}"),
    13262: ("Your workers made:", "Ваши работники произвели:"),
    13263: ("While you were away:", "Пока вас не было:"),
    13264: ("Energy restored: +{n}", "Энергии восстановлено: +{n}"),
    13265: ("Raids back with loot: {n}", "Отрядов вернулось с добычей: {n}"),
    13266: ("Potion ready: {name}", "Зелье готово: {name}"),
    13267: ("Lock picks made: {n}", "Изготовлено отмычек: {n}"),
    13268: ("The village works {hours} hours at most without you",
            "Без вас деревня работает не больше {hours} часов"),
    # Idle income and what to do while energy restores.
    13700: ("A full absence (12 h) brings", "За полное отсутствие (12 ч)"),
    13701: ("The food lasts {time}", "Еды хватит на {time}"),
    13702: ("No food: the workers are idle", "Еды нет: работники простаивают"),
    13703: ("New raids to send: {n}", "Новых отрядов к отправке: {n}"),
    13704: ("Out of energy. Next run in {time}", "Энергия кончилась. Следующий поход через {time}"),
    13705: ("Meanwhile, upgrade: {name}", "А пока улучшите: {name}"),
    13706: ("Meanwhile, send a raid", "А пока отправьте отряд"),
    13707: ("Meanwhile, start a brew", "А пока сварите зелье"),
    13708: ("Meanwhile, feed the workers: {name}", "А пока накормите работников: {name}"),
    13709: ("Next upgrade: {name} in {time}", "Следующее улучшение: {name} через {time}"),
    13710: ("Next upgrade: {name}, needs {kind} from runs",
            "Следующее улучшение: {name}, нужно добыть в походах: {kind}"),
    13711: ("Spend it: upgrade {name}", "Потратить: улучшить {name}"),
    13712: ("Next upgrade: {name}", "Следующее улучшение: {name}"),
}

# Tutorial steps (for the scene's speech bubbles), by step index.
TUTORIAL = [
    ("Welcome to the village! First, let's stock up on wood.",
     "Добро пожаловать в деревню! Для начала запасёмся древесиной."),
    ("Tap the button to head out to the forest.",
     "Нажмите на кнопку, чтобы отправиться в лес."),
    ("The ground moves on by itself: hold your finger on a tree and follow it to chop it. "
     "Gather 20 wood.",
     "Земля движется сама: удерживайте палец на дереве и ведите за ним, чтобы срубить его. "
     "Соберите 20 древесины."),
    ("Well done! Now head back to the village.",
     "Отлично! Теперь возвращайтесь в деревню."),
    ("Here is everything you brought back. Tap \u201cCollect\u201d to take it home.",
     "Вот всё, что вы принесли. Нажмите \u00abЗабрать\u00bb, чтобы взять всё домой."),
    ("Drag the village to find the sawmill.",
     "Листайте деревню, чтобы найти лесопилку."),
    ("Open the sawmill and upgrade it.",
     "Откройте лесопилку и улучшите её."),
    ("The sawmill is built! Its workers will cut wood even while you are away.",
     "Лесопилка построена! Теперь работники будут заготавливать древесину, даже пока вас нет."),
    ("Don't forget to feed your workers: without food they won't work.",
     "Не забывайте кормить работников: без еды они не работают."),
    ("Now let's visit the alchemist. Drag the village the other way.",
     "Теперь заглянем к алхимику. Листайте деревню в другую сторону."),
    ("The alchemist brews potions that make you faster and stronger.",
     "Алхимик варит зелья, которые делают вас быстрее и сильнее."),
    ("That's all! The forest is waiting. Good luck!",
     "Вот и всё! Лес ждёт. Удачи!"),
]
TUTORIAL_FIRST_ID = 12000

RESOURCE_NAMES = [("Wood", "Древесина"), ("Food", "Еда"), ("Stone", "Камень"),
                  ("Steel", "Сталь"), ("Gold", "Золото"), ("Tallow", "Жир")]
RESOURCE_FIRST_ID = 12100
# A resource named after a number takes the form the number asks for in Russian: one (1, 21,
# 101), few (2-4, 22-24, and a fraction: "0,5 древесины") and many (0, 5-20, 25-30, and the
# abbreviated thousands: "1,4к древесины"). These are uncountable stuffs, so few and many are
# both the genitive singular. English keeps the name as it is.
RESOURCE_COUNTED = [("древесина", "древесины", "древесины"), ("еда", "еды", "еды"),
                    ("камень", "камня", "камня"), ("сталь", "стали", "стали"),
                    ("золото", "золота", "золота"), ("жир", "жира", "жира")]
RESOURCE_COUNTED_FIRST_ID = 12110  # one 12110..12115, few 12120..12125, many 12130..12135

# Element hints, built from the element tables so the names match what spawns.
ELEMENT_HINT_FIRST = {"Axe": 1500, "Scythe": 2500, "Pickaxe": 3500, "Fishrod": 4500}
ELEMENT_HINT_TEMPLATES = {
    "Axe": ("A new tree in the forest: {en}. More wood from every cut!",
            "В лесу появилось новое дерево — {ru}. С каждой рубки больше древесины!"),
    "Scythe": ("A new crop in the fields: {en}. More food from every harvest!",
               "В полях появилась новая культура — {ru}. С каждого сбора больше еды!"),
    "Fishrod": ("A new fish in the river: {en}. A richer catch!",
                "В реке появилась новая рыба — {ru}. Улов стал богаче!"),
}
STONE_HINTS = {  # each rock brings something different, so each gets its own line
    201: ("A new rock: limestone. More stone from every block!",
          "Новая порода — известняк. С каждой глыбы больше камня!"),
    202: ("Iron ore found! Now you can mine steel.",
          "Найдена железная руда! Теперь можно добывать сталь."),
    203: ("Silver ore found! It brings both steel and gold.",
          "Найдена серебряная руда! Она приносит и сталь, и золото."),
    204: ("A gold vein! Time to strike it rich.",
          "Золотая жила! Пора разбогатеть."),
}


def potion_texts(index, potion):
    name, bonus, _cost, _craft, boost, mult = potion
    tabs = {"Speed": ("Haste", "Скорость"), "Power": ("Strength", "Сила"),
            "Resources": ("Plenty", "Изобилие")}
    names_ru = ["Зелье скорости", "Зелье силы", "Зелье изобилия", "Эликсир быстроты",
                "Эликсир удачи"]
    tabs_en, tabs_ru = tabs[bonus]
    if index == 3:
        tabs_en, tabs_ru = "Swiftness", "Быстрота"
    if index == 4:
        tabs_en, tabs_ru = "Fortune", "Удача"
    pct = int(round(mult * 100))
    minutes = int(boost // 60)
    ru_min = russian_plural(minutes, "минуту", "минуты", "минут")
    desc = {
        "Speed": (f"You strike {pct}% faster for {minutes} minutes.",
                  f"На {minutes} {ru_min} удары становятся на {pct}% быстрее."),
        "Power": (f"Your strikes deal {pct}% more damage for {minutes} minutes.",
                  f"На {minutes} {ru_min} удары наносят на {pct}% больше урона."),
        "Resources": (f"Every cut brings {pct}% more resources for {minutes} minutes.",
                      f"На {minutes} {ru_min} вся добыча приносит на {pct}% больше ресурсов."),
    }[bonus]
    base = 11320 + 10 * index
    return {base: (tabs_en, tabs_ru), base + 1: (name, names_ru[index]), base + 2: desc}


def russian_plural(n, one, few, many):
    if n % 10 == 1 and n % 100 != 11:
        return one
    if 2 <= n % 10 <= 4 and not 12 <= n % 100 <= 14:
        return few
    return many


# Achievements, in the game's order (progression/Achievements.cpp): (kind, which, target, name).
# The name at 14000 + 2·index, the description after it; the window's labels at 14900.
ACHIEVEMENT_FIRST_ID = 14000
ACHIEVEMENTS = [
    ("runs", None, 1, ("First Steps", "Первые шаги")),
    ("runs", None, 10, ("Regular", "Завсегдатай")),
    ("runs", None, 100, ("Seasoned Forager", "Бывалый добытчик")),
    ("runs", None, 1000, ("Legend of the Woods", "Легенда лесов")),
    ("chests", None, 1, ("Lucky Find", "Счастливая находка")),
    ("chests", None, 100, ("Treasure Hunter", "Охотник за сокровищами")),
    ("chests", None, 1000, ("Hoarder", "Скопидом")),
    ("raids", None, 1, ("First Raid", "Первый набег")),
    ("raids", None, 25, ("Warband", "Боевой отряд")),
    ("raids", None, 250, ("Warlord", "Полководец")),
    ("fed", None, 1, ("Good Host", "Радушный хозяин")),
    ("fed", None, 250, ("Full Bellies", "Сытые работники")),
    ("fed", None, 2500, ("Village Kitchen", "Деревенская кухня")),
    ("potions", None, 1, ("First Sip", "Первый глоток")),
    ("potions", None, 25, ("Potion Taster", "Знаток зелий")),
    ("potions", None, 250, ("Bottomless Flask", "Бездонная фляга")),
    ("upgrades", None, 10, ("Builder", "Строитель")),
    ("upgrades", None, 40, ("Architect", "Архитектор")),
    ("upgrades", None, 60, ("Master Builder", "Мастер-зодчий")),
    ("building", HOUSES, 8, ("Growing Village", "Растущая деревня")),
    ("building", SAWMILL, 8, ("Timber Yard", "Лесной двор")),
    ("building", HERBALIST, 8, ("Green Thumb", "Травник")),
    ("building", QUARRY, 8, ("Stonemason", "Каменотёс")),
    ("building", FISHERY, 8, ("Harbour Master", "Начальник пристани")),
    ("building", ALCHEMY, 5, ("Grand Alchemist", "Великий алхимик")),
    ("building", MARKET, 5, ("Merchant Prince", "Купец первой гильдии")),
    ("building", RAIDS, 8, ("War Camp", "Военный лагерь")),
    ("building", HUNTSMANS, 8, ("Master of the Hunt", "Мастер охоты")),
    ("level", 0, 5, ("Apprentice", "Ученик")),
    ("level", 0, 15, ("Journeyman", "Подмастерье")),
    ("level", 0, 30, ("Village Elder", "Старейшина")),
    ("level", 1, 20, ("Lumberjack", "Лесоруб")),
    ("level", 2, 20, ("Reaper", "Жнец")),
    ("level", 3, 20, ("Miner", "Рудокоп")),
    ("level", 4, 20, ("Angler", "Рыболов")),
    ("score", None, 1000, ("Known Name", "Известное имя")),
    ("score", None, 10000, ("Renowned", "Знаменитость")),
    ("score", None, 100000, ("Living Legend", "Живая легенда")),
]
INSTRUMENT_NAMES = {1: ("Axe", "Топор"), 2: ("Scythe", "Коса"), 3: ("Pickaxe", "Кирка"),
                    4: ("Fishing rod", "Удочка")}


def grouped(n, sep):
    return f"{n:,}".replace(",", sep)


def achievement_description(kind, which, n):
    en_n, ru_n = grouped(n, ","), grouped(n, " ")

    def ru(one, few, many):
        return f"{ru_n} {russian_plural(n, one, few, many)}"
    if kind == "runs":
        return (f"Go on {en_n} run{'s' if n != 1 else ''}",
                f"Совершите {ru('поход', 'похода', 'походов')}")
    if kind == "chests":
        return (f"Open {en_n} chest{'s' if n != 1 else ''} on the way",
                f"Вскройте в походах {ru('сундук', 'сундука', 'сундуков')}")
    if kind == "raids":
        return (f"Send {en_n} raid{'s' if n != 1 else ''}",
                f"Отправьте {ru('набег', 'набега', 'набегов')}")
    if kind == "fed":
        return (f"Feed the workers {en_n} time{'s' if n != 1 else ''}",
                f"Накормите работников {ru('раз', 'раза', 'раз')}")
    if kind == "potions":
        return (f"Drink {en_n} potion{'s' if n != 1 else ''}",
                f"Выпейте {ru('зелье', 'зелья', 'зелий')}")
    if kind == "upgrades":
        return (f"Buy {en_n} building upgrades",
                f"Купите {ru('улучшение', 'улучшения', 'улучшений')} построек")
    if kind == "building":
        en, ru_name = BUILDING_NAMES[which]
        return (f"{en} at level {en_n}", f"{ru_name}: уровень {ru_n}")
    if kind == "level":
        if which == 0:
            return (f"Reach level {en_n}", f"Достигните {ru_n} уровня")
        en, ru_name = INSTRUMENT_NAMES[which]
        return (f"{en} at level {en_n}", f"{ru_name}: уровень {ru_n}")
    if kind == "score":
        return (f"Earn {en_n} points", f"Наберите {ru('очко', 'очка', 'очков')}")
    raise ValueError(kind)


ACHIEVEMENT_LABELS = {
    14900: ("Achievements: {n} of {total}", "Достижения: {n} из {total}"),
    14901: ("Achievement: {name}", "Достижение: {name}"),
    14902: ("Achievements unlocked: {n}", "Открыто достижений: {n}"),
    14903: ("Unlocked", "Получено"),
    # The statistics window.
    14910: ("Statistics", "Статистика"),
    14911: ("Runs", "Походы"),
    14912: ("Chests opened on the way", "Сундуков вскрыто в походах"),
    14913: ("Lodge chests opened", "Сундуков открыто в домике"),
    14914: ("Opened all at once", "Открыто всё сразу"),
    14915: ("Raids sent", "Набегов отправлено"),
    14916: ("Workers fed", "Работники накормлены"),
    14917: ("Potions drunk", "Зелий выпито"),
    14918: ("Upgrades bought", "Улучшений куплено"),
    14919: ("Sessions", "Сеансы"),
    14920: ("Score", "Очки"),
    14921: ("Makes per hour: {list}", "В час: {list}"),
    14922: ("Next level in {time}", "Следующий уровень через {time}"),
    14923: ("Next level: can be paid now", "Следующий уровень: можно оплатить"),
    14924: ("Next level: out of reach at this rate", "Следующий уровень: при таком доходе недоступен"),
    14925: ("Top level", "Высший уровень"),
    14926: ("Not open yet", "Ещё не открыто"),
    14927: ("Income per hour: {list}", "Доход в час: {list}"),
    14928: ("nothing", "ничего"),
    # The statistics' charts page.
    14930: ("Overview", "Обзор"),
    14931: ("Charts", "Графики"),
    14932: ("By hour", "По часам"),
    14933: ("By day", "По дням"),
    14934: ("Gained per hour (up to 7 days back)", "Получено за час (до 7 дней назад)"),
    14935: ("Gained per day (up to 90 days back)", "Получено за день (до 90 дней назад)"),
    14936: ("Tallies of the last runs", "Добыча последних походов"),
    14937: ("Nothing recorded yet", "Пока ничего не записано"),
    14938: ("-{n} d", "-{n} дн."),
    14939: ("now", "сейчас"),
    14940: ("-{n} h", "-{n} ч"),
}


def achievement_texts():
    texts = dict(ACHIEVEMENT_LABELS)
    for i, (kind, which, n, name) in enumerate(ACHIEVEMENTS):
        texts[ACHIEVEMENT_FIRST_ID + 2 * i] = name
        texts[ACHIEVEMENT_FIRST_ID + 2 * i + 1] = achievement_description(kind, which, n)
    return texts


def all_texts():
    texts = dict(TEXTS)
    for kind, table in ELEMENTS:
        for i, (eid, en, ru, _lvl, _hp, _exp, _y) in enumerate(table[1:]):
            if kind == "Pickaxe":
                texts[ELEMENT_HINT_FIRST[kind] + i] = STONE_HINTS[eid]
            else:
                en_t, ru_t = ELEMENT_HINT_TEMPLATES[kind]
                texts[ELEMENT_HINT_FIRST[kind] + i] = (en_t.format(en=en.lower()),
                                                       ru_t.format(ru=ru))
    for i, potion in enumerate(POTIONS):
        texts.update(potion_texts(i, potion))
    for b, (en, ru) in BUILDING_NAMES.items():
        texts[20000 + b] = (en, ru)
    for i, pair in enumerate(TUTORIAL):
        texts[TUTORIAL_FIRST_ID + i] = pair
    for i, pair in enumerate(RESOURCE_NAMES):
        texts[RESOURCE_FIRST_ID + i] = pair
        for f, form in enumerate(RESOURCE_COUNTED[i]):
            texts[RESOURCE_COUNTED_FIRST_ID + 10 * f + i] = (pair[0], form)
    texts.update(achievement_texts())
    return dict(sorted(texts.items()))


# --------------------------------------------------------------------------------------------
# Numbers
# --------------------------------------------------------------------------------------------


def nice(x):
    """Rounds a cost or amount to two significant figures (at least a whole unit above 10)."""
    if x <= 0:
        return 0
    if x < 10:
        return round(x, 1) if x < 1 else round(x)
    digits = int(math.floor(math.log10(x))) - 1
    step = 10 ** digits
    return int(round(x / step) * step)


def f32(x):
    return struct.unpack("<f", struct.pack("<f", float(x)))[0]


def fmt_float(x):
    """The shortest decimal that reads back as the same 32-bit float, without an exponent."""
    v = f32(x)
    if v == int(v) and abs(v) < 1e15:
        return str(int(v))
    for digits in range(1, 10):
        s = "%.*g" % (digits, v)
        if f32(float(s)) == v:
            break
    if "e" in s or "E" in s:
        s = format(float(s), "f").rstrip("0").rstrip(".")
    return s


# --------------------------------------------------------------------------------------------
# Tables -> rows. Each row is a list of (field, value) in the record's declaration order.
# --------------------------------------------------------------------------------------------

INT, FLOAT, TEXT, ENUM = "int", "float", "text", "enum"


def unlock_rows():
    # Every level at which anything opens gets a row carrying the whole state at that level,
    # since each instrument compares the row's ID with its own level.
    levels = set(PLAYER_INSTRUMENTS)
    for _kind, table in ELEMENTS:
        levels.update(e[3] for e in table)
    rows = []
    for lvl in sorted(levels):
        row = [("ID", INT, lvl),
               ("PlayerLVL", INT, max(v for l, v in PLAYER_INSTRUMENTS.items() if l <= lvl))]
        for kind, table in ELEMENTS:
            row.append((kind + "LVL", INT, max(e[0] for e in table if e[3] <= lvl)))
        rows.append(row)
    return rows


def lvl_rows():
    return [[("ID", INT, n)] + [(k, FLOAT, lvl_threshold(k, n))
                                for k in ["Player", "Axe", "Scythe", "Pickaxe", "Fishrod"]]
            for n in range(MAX_LVL_ROW + 1)]


def instrument_rows():
    rows = []
    for level in range(MAX_EXP_LEVEL + 1):
        row = [("ID", INT, level), ("AxeLVL", FLOAT, level)]
        for name in ["Axe", "Scythe", "Pickaxe", "Fishrod"]:
            row.append((name + "Speed", FLOAT, strike_delay(name, level)))
            row.append((name + "Power", FLOAT, strike_power(level)))
        rows.append(row)
    return rows


def element_rows():
    rows = []
    for kind, table in ELEMENTS:
        for eid, en, _ru, _lvl, hp, exp, yields in table:
            row = [("ID", INT, eid), ("Name", TEXT, en), ("MiningType", ENUM, kind),
                   ("HP", FLOAT, hp), ("Exp", FLOAT, exp)]
            for k in ["Wood", "Stone", "Food", "Steel", "Values", "Tallow"]:
                row.append((k, FLOAT, yields.get(k, 0)))
            rows.append(row)
    return rows


# The tutorial sends a newcomer home with 20 wood and has them build the Sawmill with it, so the
# first Sawmill costs exactly that.
TUTORIAL_WOOD = 20
FIRST_UPGRADE = {SAWMILL: {"Wood": TUTORIAL_WOOD}}
# The Sawmill's next level is a couple of runs away rather than a dozen, so the tutorial does
# not end in front of nothing to aim for.
SECOND_UPGRADE = {SAWMILL: {"Wood": 60, "Stone": 20}}


def building_cost(b, level):
    if level >= MAX_LEVEL[b]:
        return {k: 0 for k in KINDS}
    if level == 0 and b in FIRST_UPGRADE:
        return {k: FIRST_UPGRADE[b].get(k, 0) for k in KINDS}
    if level == 1 and b in SECOND_UPGRADE:
        return {k: SECOND_UPGRADE[b].get(k, 0) for k in KINDS}
    cost = {}
    for k in KINDS:
        first, base = BUILDING_COSTS[b].get(k, (None, 0))
        cost[k] = (nice(base * (level + 1) ** 2 * GROWTH ** level)
                   if first is not None and level >= first else 0)
    return cost


def village_rows():
    rows = []
    for b in BUILDINGS:
        for level in range(MAX_LEVEL[b] + 1):
            cost = building_cost(b, level)
            row = [("ID", INT, b * 100 + level),
                   ("Name", TEXT, "%s %d" % (BUILDING_NAMES[b][0], level + 1))]
            row += [(k, FLOAT, cost[k]) for k in KINDS]
            row.append(("Workers", FLOAT, workers(b, level)))
            rows.append(row)
    return rows


def text_rows():
    return [[("ID", INT, tid), ("English", TEXT, en), ("Russian", TEXT, ru)]
            for tid, (en, ru) in all_texts().items()]


def potion_rows():
    rows = []
    for i, (name, bonus, cost, craft, boost, mult) in enumerate(POTIONS):
        row = [("ID", INT, i), ("Name", TEXT, name)]
        row += [(k, FLOAT, cost.get(k, 0)) for k in KINDS]
        row += [("CraftTime", FLOAT, craft), ("BoostTime", FLOAT, boost),
                ("BonusMultiplier", FLOAT, mult), ("BonusType", ENUM, bonus)]
        rows.append(row)
    return rows


def pack_rows():
    rows = []
    for packs, ptype in [(BANK_PACKS, "Bank"), (MARKET_PACKS, "Market")]:
        for pid, name, text, price, contents in packs:
            money, gold = (price, 0) if ptype == "Bank" else (0, price)
            row = [("ID", INT, pid), ("Type", ENUM, ptype), ("Name", TEXT, name),
                   ("Text", INT, text), ("PriceMoney", FLOAT, money), ("PriceGold", FLOAT, gold)]
            row += [(k, FLOAT, contents.get(k, 0)) for k in KINDS]
            rows.append(row)
    return rows


def worker_rows():
    rows = []
    for b, (output, food) in enumerate(WORKERS):
        row = [("ID", INT, b)]
        row += [(k, FLOAT, output.get(k, 0)) for k in KINDS]
        row += [(k + "Cost", FLOAT, food.get(k, 0)) for k in KINDS]
        rows.append(row)
    return rows


def ranged_rows(make, last, tail):
    rows = []
    for i in range(last + 1):
        r = make(i)
        row = [("ID", INT, r["ID"])]
        row += [(k, FLOAT, r[k]) for k in KINDS]
        row += [(k + "Min", FLOAT, r[k + "Min"]) for k in KINDS]
        row += [(k + "Max", FLOAT, r[k + "Max"]) for k in KINDS]
        row.append((tail, FLOAT, r[tail]))
        rows.append(row)
    return rows


def energy_rows():
    return [[(k, INT, v) for k, v in energy_row(level).items()]
            for level in range(MAX_LEVEL[HUNTSMANS] + 1)]


LISTS = [
    ("Unlock", "UnlockStatic", unlock_rows),
    ("LVL", "LVLStatic", lvl_rows),
    ("Instruments", "InstrumentsStatic", instrument_rows),
    ("Elements", "ElementsStatic", element_rows),
    ("VillageResources", "VillageResourcesStatic", village_rows),
    ("Text", "TextStatic", text_rows),
    ("PotionsCraft", "PotionsCraftStatic", potion_rows),
    ("Packs", "MarketPack", pack_rows),
    ("Workers", "VillageWorkersStatic", worker_rows),
    ("Raids", "RaidsInfoStatic", lambda: ranged_rows(raid_row, MAX_RAID_RANK, "Length")),
    ("Chests", "ChestsInfoStatic", lambda: ranged_rows(chest_row, MAX_CHEST_TIER, "Time")),
    ("Energy", "EnergyStatic", energy_rows),
]

# --------------------------------------------------------------------------------------------
# Self-checks: content rules the schema cannot express.
# --------------------------------------------------------------------------------------------


def check(condition, message):
    if not condition:
        sys.exit("gen_static_data.py: " + message)


def check_content():
    # Hints announce the elements as they appear.
    for kind, table in ELEMENTS:
        unlocks = [e[3] for e in table[1:]]
        check(unlocks == ELEMENT_HINT_LEVELS[kind],
              "%s elements unlock at %s but the hints announce %s"
              % (kind, unlocks, ELEMENT_HINT_LEVELS[kind]))
        check(all(e[3] <= MAX_EXP_LEVEL for e in table), kind + " element beyond the level cap")
    # Tutorial: the first run (Birch only, one cart) brings 20 wood and pays the first Sawmill.
    first_run_wood = energy_row(0)["Capacity"] * TREES[0][6]["Wood"]
    sawmill = building_cost(SAWMILL, 0)
    check(first_run_wood >= 20, "the first run cannot bring the tutorial's 20 wood")
    check(all(v == 0 for k, v in sawmill.items() if k != "Wood"),
          "the first Sawmill upgrade must cost wood only")
    check(sawmill["Wood"] <= TUTORIAL_WOOD,
          "the first Sawmill upgrade (%s wood) costs more than the tutorial's %s wood"
          % (sawmill["Wood"], TUTORIAL_WOOD))
    check(sawmill["Wood"] <= first_run_wood,
          "the first Sawmill upgrade (%s wood) costs more than one run brings (%s)"
          % (sawmill["Wood"], first_run_wood))
    # Four hours of the first Sawmill's worker, net of its food, bring a first run's wood.
    out, eat = WORKERS[SAWMILL]
    away4h = workers(SAWMILL, 1) * 4 * (out.get("Wood", 0) * 3600 - eat.get("Wood", 0))
    check(away4h >= first_run_wood and all(k == "Wood" for k in eat),
          "four hours of the first Sawmill (%s wood) bring less than a first run (%s)"
          % (away4h, first_run_wood))
    # No cost asks for something the player cannot gather yet at that stage.
    for b in BUILDINGS:
        for level in range(MAX_LEVEL[b]):
            for k, v in building_cost(b, level).items():
                check(v == 0 or level >= KIND_FIRST_STAGE[k],
                      "building %d level %d asks for %s too early" % (b, level, k))
    for r in range(1, MAX_RAID_RANK + 1):
        row = raid_row(r)
        for k in KINDS:
            check(row[k] == 0 or KIND_FIRST_STAGE[k] <= r - 1,
                  "rank %d raids ask for %s too early" % (r, k))
    for b, (output, food) in enumerate(WORKERS):
        check(all(KIND_FIRST_STAGE[k] <= 1 for k in food), "workers eat what is not yet there")
    # Levels rise strictly after truncation.
    for k in LVL_BASE:
        values = [int(lvl_threshold(k, n)) for n in range(MAX_LVL_ROW + 1)]
        check(all(b > a for a, b in zip(values, values[1:])), k + " thresholds do not rise")
    check(MAX_CHEST_TIER < 50, "chest tiers past the 50 huntsman records")
    for tid, (en, ru) in all_texts().items():
        check(en.strip() and ru.strip(), "text %d needs both languages" % tid)


# --------------------------------------------------------------------------------------------
# Output
# --------------------------------------------------------------------------------------------


def render_value(kind, value):
    if kind == INT:
        return str(int(value))
    if kind == FLOAT:
        return fmt_float(value)
    return escape(str(value))


def render():
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           "<!-- Generated by tools/gen_static_data.py. Do not edit by hand. -->",
           "<ItemsStaticData>"]
    for list_name, item_name, make in LISTS:
        out.append("  <%s>" % list_name)
        for row in make():
            out.append("    <%s>" % item_name)
            for field, kind, value in row:
                out.append("      <%s>%s</%s>" % (field, render_value(kind, value), field))
            out.append("    </%s>" % item_name)
        out.append("  </%s>" % list_name)
    out.append("</ItemsStaticData>")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description="Generate assets/data/ItemsStaticData.xml")
    parser.add_argument("--out", default=DEFAULT_OUT, help="where to write the document")
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed document instead of writing")
    args = parser.parse_args()
    check_content()
    text = render().encode("utf-8")
    if args.check:
        with open(DEFAULT_OUT, "rb") as f:
            if f.read() != text:
                sys.exit("assets/data/ItemsStaticData.xml is stale: run tools/gen_static_data.py")
        return
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "wb") as f:
        f.write(text)


if __name__ == "__main__":
    main()
