"""Stories 5 to 10 (levels 6 to 11): their stages, scripts, wardrobes, goals, diary pages, titles
and bubble lines, written in the shape of the first stories (content/Stories/README.md).
"""

import copy
import os
import struct
import subprocess

import fontwidth

import stages as st
import wardrobe
from svgkit import C, CREAM, Drawing, PAPER_SHADE, PLUM, R, WHITE, heart_path, outline, write_svg, write_text

# A story's folder under art, voices and bubble lines (two-digit id, content/Stories/README.md).
def FOLDER(sid):
    return "Story%02d" % sid


ART = VOICE = LINES = FOLDER


LANGS = ("en", "vi", "ru", "es")
GIRL_VOICE = "f2"

# A performer: name, drawing, where it stands, its sorting order, its start and end types, its sound,
# and its authored scale (0 for props that pop up).
def prop(name, art, pos, order, start="ACTIVE", end="STOP", sound=None, scale=1.0):
    return {"name": name, "art": art, "pos": pos, "order": order, "start": start, "end": end, "sound": sound,
            "scale": scale}


# Bubbles: where they rest and whether their tail points to a speaker on their left.
def bubble(n, pos, flipped):
    return {"n": n, "pos": pos, "flipped": flipped}


# Stage bubbles (prefabs/effects/ChatBoxWide) rest at this scale, so a line of up to three rows
# reads at the interface's body size in the default window, with the tail's place and tip in the
# bubble's units; a bubble's centre stays in this box of the 32 x 18 stage, so all of it is seen.
BUBBLE_SCALE = 2.9
BUBBLE_TAIL = (2.0, -1.18)
BUBBLE_TAIL_TIP = (2.385, -1.515)
BUBBLE_BOX = (-6.9, -4.4, 6.9, 5.8)


def bubble_place(x, y):
    x0, y0, x1, y1 = BUBBLE_BOX
    return min(max(x, x0), x1), min(max(y, y0), y1)


FRIEND_RIGHT = (9.0, 3.4)
GIRL_LEFT = (-6.303, 6.553)

STORIES = [
    {
        "id": 5, "level": 6, "friend": "Rosa", "voice": "f1",
        "setting": "the rainy-day café",
        "background": st.cafe_background,
        "title": ["The Rainy-Day Café", "Quán cà phê ngày mưa", "Кафе в дождливый день", "El café de los días de lluvia"],
        "goal": ["Dress cosy for a rainy day at the café!", "Mặc thật ấm áp cho ngày mưa ở quán cà phê!",
                 "Оденься уютно для дождливого дня в кафе!", "¡Vístete calentita para un día de lluvia en el café!"],
        "props": [
            prop("Raindrops", st.raindrops, (-9.0, 3.2), 14, "FADE", "FADE", "Stories/Sounds/Rain"),
            prop("Rainbow", st.rainbow, (-9.0, -0.4), 12, "FADE", "STOP"),
            prop("Rosa", lambda: st.friend({"skin": "#F1C7A5", "hair": "#5A3A2E", "style": "bun", "tie": "#F48FB1",
                                             "top": "#F7A8C4", "bottom": "#7A6A82", "apron": "#FFFFFF",
                                             "shoes": "#E4572E"}), (4.6, -8.0), 30, "FADE", "STOP"),
            prop("Teapot", st.teapot, (13.8, -1.6), 32, "ACTIVE", "STOP", "Stories/Sounds/Kettle"),
            prop("Cupcake", st.cupcake, (-11.0, -4.15), 34, "ACTIVE", "ACTIVE", scale=0.0),
            prop("Snail", st.snail, (-14.4, -1.1), 16, "ACTIVE", "STOP"),
            prop("Umbrella", st.umbrella_stand, (14.0, -8.2), 44, "ACTIVE", "STOP"),
        ],
        "bubbles": [bubble(1, FRIEND_RIGHT, True), bubble(2, GIRL_LEFT, False), bubble(3, (9.4, 4.0), True)],
        "script": [
            ("START", "Raindrops", 0.8, True), ("START", "Rosa", 0.8), ("SAY", 1),
            ("START", "Teapot", 0.0, True), ("JUMP", "Teapot", (10.2, -1.6), 0.8),
            ("START", "Cupcake", 0.0, True), ("SCALE", "Cupcake", (1, 1, 1), 0.45),
            ("SAY", 2),
            ("START", "Snail", 0.0, True), ("MOVE", "Snail", (-10.6, -1.1), 2.2, True),
            ("START", "Umbrella", 0.0, True), ("ROTATE", "Umbrella", (0, 0, 12), 0.6),
            ("DELAY", 0.6), ("END", "Raindrops", 0.8), ("START", "Rainbow", 1.0), ("SAY", 3),
            ("END", "Teapot", 0.0), ("DELAY", 0.5),
        ],
        "lines": [
            ["Come in out of the rain! The cocoa is hot.", "Vào đây trú mưa nào! Ca cao nóng rồi đó.",
             "Заходи скорее, там дождь! Какао горячее.", "¡Entra, que llueve! El chocolate está calentito."],
            ["A cupcake with a cherry on top, yum!", "Bánh cupcake có quả anh đào, ngon quá!",
             "Кекс с вишенкой наверху, как вкусно!", "¡Una magdalena con cereza, qué rica!"],
            ["Look, the rain has stopped. A rainbow!", "Nhìn kìa, tạnh mưa rồi. Có cầu vồng!",
             "Смотри, дождь кончился. Радуга!", "¡Mira, ya no llueve! ¡Un arcoíris!"],
        ],
        "speakers": ["friend", "girl", "friend"],
        "diary": [
            "It rained all morning, so I ran into Rosa's café. We drank hot cocoa, a little snail crossed the window, and then a rainbow came out!",
            "Trời mưa cả buổi sáng, tớ chạy vào quán của Rosa. Chúng tớ uống ca cao nóng, một chú ốc sên bò ngang qua cửa sổ, rồi cầu vồng hiện ra!",
            "Всё утро лил дождь, и я забежала к Розе в кафе. Мы пили какао, по окну ползла улитка, а потом выглянула радуга!",
            "Llovió toda la mañana y corrí al café de Rosa. Tomamos chocolate, un caracol paseó por la ventana y luego ¡salió un arcoíris!",
        ],
        "stickers": ["Teapot", "Cupcake", "Snail", "Umbrella"],
        "paper": {"tape": ["#F7A8C4", "#A0D8F1", "#FFE08A"], "tag": "#F7A8C4"},
        "icon": ("Teapot", "#FBE3E3"),
    },
    {
        "id": 6, "level": 7, "friend": "Sasha", "voice": "m4",
        "setting": "the winter fair",
        "background": st.winter_background,
        "title": ["The Winter Fair", "Hội chợ mùa đông", "Зимняя ярмарка", "La feria de invierno"],
        "goal": ["Bundle up warm for the winter fair!", "Mặc thật ấm để đi hội chợ mùa đông!",
                 "Оденься потеплее для зимней ярмарки!", "¡Abrígate bien para la feria de invierno!"],
        "props": [
            prop("Lanterns", st.lantern_string, (0.0, 7.4), 14, "FADE", "STOP"),
            prop("Snowflake", st.snowflake, (-12.6, 6.4), 15, "ACTIVE", "STOP"),
            prop("Sasha", lambda: st.friend({"skin": "#FDE3D3", "hair": "#E8B86A", "style": "short",
                                              "hat": "beanie", "hatColor": "#3F8EFC", "top": "#A0D8F1",
                                              "bottom": "#4A6FB8", "scarf": "#E4572E", "shoes": "#7A6A82",
                                              "freckles": True}), (4.8, -8.0), 30, "FADE", "STOP"),
            prop("Sled", st.sled, (-17.5, -7.9), 44, "ACTIVE", "STOP", "Stories/Sounds/Jingle"),
            prop("Gingerbread", st.gingerbread, (-13.9, -3.9), 20, "JIGGLE", "STOP"),
            prop("Snowman", st.snowman_big, (12.0, -8.2), 34, "ACTIVE", "ACTIVE", scale=0.0),
            prop("Robin", st.robin, (15.6, 1.2), 36, "ACTIVE", "STOP"),
        ],
        "bubbles": [bubble(1, FRIEND_RIGHT, True), bubble(2, GIRL_LEFT, False), bubble(3, (8.6, 3.9), True)],
        "script": [
            ("START", "Lanterns", 1.0), ("START", "Sasha", 0.8), ("SAY", 1),
            ("START", "Sled", 0.0, True), ("MOVE", "Sled", (-10.6, -7.9), 1.6, True),
            ("START", "Gingerbread", 0.0, True), ("JUMP", "Gingerbread", (-11.6, -3.9), 0.8),
            ("SAY", 2), ("END", "Gingerbread", 0.0),
            ("START", "Snowman", 0.0, True), ("SCALE", "Snowman", (1, 1, 1), 0.5),
            ("START", "Robin", 0.0, True), ("JUMP", "Robin", (12.2, -2.35), 0.9),
            ("START", "Snowflake", 0.0, True), ("ROTATE", "Snowflake", (0, 0, 180), 1.4),
            ("SAY", 3), ("END", "Sled", 0.0), ("DELAY", 0.6),
        ],
        "lines": [
            ["The lights are on! Shall we ride the sled?", "Đèn sáng rồi! Mình đi xe trượt tuyết nhé?",
             "Огоньки зажглись! Покатаемся на санках?", "¡Ya brillan las luces! ¿Vamos en trineo?"],
            ["Look, the gingerbread man is dancing!", "Nhìn kìa, bánh gừng đang nhảy múa!",
             "Смотри, пряничный человечек танцует!", "¡Mira, el hombre de jengibre baila!"],
            ["Our snowman is the best at the fair!", "Người tuyết của tụi mình đẹp nhất hội chợ!",
             "Наш снеговик лучший на ярмарке!", "¡Nuestro muñeco de nieve es el mejor!"],
        ],
        "speakers": ["friend", "girl", "friend"],
        "diary": [
            "Snow fell softly on the winter fair tonight. Sasha and I rode a sled, built a snowman and shared warm gingerbread under the twinkly lights.",
            "Tuyết rơi nhẹ nhàng trên hội chợ đêm nay. Tớ và Sasha đi xe trượt, đắp người tuyết và cùng ăn bánh gừng ấm dưới ánh đèn lấp lánh.",
            "Вечером на ярмарку тихо падал снег. Мы с Сашей катались на санках, лепили снеговика и ели тёплые пряники!",
            "Esta noche nevaba en la feria de invierno. Sasha y yo fuimos en trineo, hicimos un muñeco de nieve y comimos galletas.",
        ],
        "stickers": ["Snowman", "Sled", "Gingerbread", "Robin"],
        "paper": {"tape": ["#A0D8F1", "#E4572E", "#FFFFFF"], "tag": "#A0D8F1"},
        "icon": ("Snowflake", "#E8F4FB"),
    },
    {
        "id": 7, "level": 8, "friend": "Zoe", "voice": "anika",
        "setting": "the talent show",
        "background": st.stage_background,
        "title": ["The Talent Show", "Đêm hội tài năng", "Конкурс талантов", "El show de talentos"],
        "goal": ["Shine on stage at the talent show!", "Tỏa sáng trên sân khấu đêm hội tài năng!",
                 "Сияй на сцене конкурса талантов!", "¡Brilla en el escenario del show de talentos!"],
        "props": [
            prop("Spotlight", st.spotlight, (-3.0, 0.0), 12, "FADE", "STOP"),
            prop("Zoe", lambda: st.friend({"skin": "#8D5A3B", "hair": "#2E2A3A", "style": "curly",
                                            "hat": "headphones", "top": "#C9B6E4", "topPrint": "sequins",
                                            "printColor": "#FFE08A", "bottom": "#2E2A3A", "skirt": True,
                                            "shoes": "#FFE08A"}), (6.2, -8.0), 30, "FADE", "STOP"),
            prop("Piano", st.piano, (11.8, -7.9), 28, "ACTIVE", "STOP", "Stories/Sounds/Chime"),
            prop("Notes", st.notes, (10.8, -2.2), 36, "ACTIVE", "FADE"),
            prop("Biscuit", st.puppy, (-16.5, -8.0), 44, "ACTIVE", "STOP"),
            prop("Star", st.big_star, (-11.6, 4.2), 16, "ACTIVE", "STOP"),
            prop("Trophy", st.trophy, (-13.4, -8.1), 46, "ACTIVE", "ACTIVE", scale=0.0),
        ],
        "bubbles": [bubble(1, FRIEND_RIGHT, True), bubble(2, GIRL_LEFT, False), bubble(3, (9.6, 4.1), True)],
        "script": [
            ("START", "Spotlight", 1.0), ("START", "Zoe", 0.8), ("SAY", 1),
            ("START", "Piano", 0.5),
            ("START", "Notes", 0.0, True), ("MOVE", "Notes", (9.4, 2.4), 1.6, True),
            ("START", "Biscuit", 0.0, True), ("JUMP", "Biscuit", (-9.6, -8.0), 1.0),
            ("SAY", 2), ("END", "Notes", 0.6),
            ("START", "Star", 0.0, True), ("ROTATE", "Star", (0, 0, 144), 1.0),
            ("START", "Trophy", 0.0, True), ("SCALE", "Trophy", (1, 1, 1), 0.5),
            ("SAY", 3), ("END", "Piano", 0.0), ("DELAY", 0.5),
        ],
        "lines": [
            ["Ready? The spotlight is on you!", "Sẵn sàng chưa? Đèn đang chiếu vào cậu đó!",
             "Готова? Прожектор светит на тебя!", "¿Lista? ¡El foco te ilumina!"],
            ["I'll sing, and Biscuit will dance!", "Tớ sẽ hát, còn Biscuit sẽ nhảy!", "Я спою, а Бисквит станцует!",
             "¡Yo canto y Biscuit baila!"],
            ["You won the golden trophy!", "Cậu giành được cúp vàng rồi!", "Ты выиграла золотой кубок!",
             "¡Ganaste el trofeo de oro!"],
        ],
        "speakers": ["friend", "girl", "friend"],
        "diary": [
            "At the talent show I sang under a spotlight while Biscuit danced to the piano. Everyone clapped, and we won a shiny gold trophy!",
            "Ở đêm hội tài năng, tớ hát dưới ánh đèn, còn Biscuit nhảy theo tiếng đàn piano. Mọi người vỗ tay, và tụi tớ thắng cúp vàng!",
            "На конкурсе талантов я пела под прожектором, а Бисквит танцевал под пианино. Все хлопали, и мы выиграли золотой кубок!",
            "En el show de talentos canté bajo un foco y Biscuit bailó al son del piano. ¡Todos aplaudieron y ganamos un trofeo!",
        ],
        "stickers": ["Star", "Piano", "Biscuit", "Trophy"],
        "paper": {"tape": ["#C9B6E4", "#FFE08A", "#F48FB1"], "tag": "#C9B6E4"},
        "icon": ("Star", "#4A3B6B"),
    },
    {
        "id": 8, "level": 9, "friend": "Sam", "voice": "m5",
        "setting": "camping under the stars",
        "background": st.camp_background,
        "title": ["Camping Under the Stars", "Cắm trại dưới trời sao", "Поход под звёздами", "Acampada bajo las estrellas"],
        "goal": ["Get ready for a night of camping!", "Chuẩn bị cho một đêm cắm trại nào!",
                 "Соберись в поход с ночёвкой!", "¡Prepárate para una noche de acampada!"],
        "props": [
            prop("Tent", st.tent, (10.6, -7.9), 26, "ACTIVE", "STOP"),
            prop("Sam", lambda: st.friend({"skin": "#C68B66", "hair": "#3E3140", "style": "short", "hat": "glasses",
                                            "top": "#E4572E", "topPrint": "stripes", "printColor": "#B33B1E",
                                            "bottom": "#8C9A5B", "shoes": "#A86A4E"}), (5.0, -8.0), 30, "FADE",
                 "STOP"),
            prop("Campfire", st.campfire, (-11.2, -8.0), 44, "JIGGLE", "STOP", "Stories/Sounds/Crackle"),
            prop("Moon", st.moon, (-13.4, -1.5), 11, "ACTIVE", "STOP"),
            prop("Fireflies", st.fireflies, (-12.0, -4.6), 46, "FADE", "STOP"),
            prop("Owl", st.owl_branch, (16.6, 2.4), 36, "ACTIVE", "STOP", "Stories/Sounds/Hoot"),
            prop("ShootingStar", st.shooting_star, (13.6, 8.0), 13, "ACTIVE", "FADE"),
        ],
        "bubbles": [bubble(1, FRIEND_RIGHT, True), bubble(2, GIRL_LEFT, False), bubble(3, (8.8, 3.8), True)],
        "script": [
            ("START", "Tent", 0.5), ("START", "Sam", 0.8),
            ("START", "Campfire", 0.0, True), ("SAY", 1),
            ("START", "Moon", 0.0, True), ("MOVE", "Moon", (-11.8, 6.0), 2.0),
            ("START", "Fireflies", 0.8, True), ("MOVE", "Fireflies", (-9.4, -2.6), 1.6, True),
            ("START", "Owl", 0.0, True), ("JUMP", "Owl", (13.8, 0.4), 0.9), ("ROTATE", "Owl", (0, 0, 12), 0.4),
            ("SAY", 2),
            ("START", "ShootingStar", 0.0, True), ("MOVE", "ShootingStar", (2.2, 5.7), 1.0),
            ("END", "ShootingStar", 0.5), ("SAY", 3),
            ("SCALE", "Moon", (1.15, 1.15, 1), 0.6), ("DELAY", 0.6),
        ],
        "lines": [
            ["The tent is up and the fire is crackling!", "Lều dựng xong, lửa trại kêu tí tách rồi!",
             "Палатка стоит, костёр трещит!", "¡La tienda está lista y el fuego chisporrotea!"],
            ["Shh... an owl is watching us!", "Suỵt... có bác cú đang nhìn tụi mình!", "Тсс... на нас смотрит сова!",
             "¡Chis... un búho nos está mirando!"],
            ["A shooting star! Make a wish!", "Sao băng kìa! Ước một điều đi!", "Падающая звезда! Загадай желание!",
             "¡Una estrella fugaz! ¡Pide un deseo!"],
        ],
        "speakers": ["friend", "girl", "friend"],
        "diary": [
            "We camped by the woods. Sam lit a campfire, the moon came up and the fireflies danced. When a star fell, I made a secret wish.",
            "Tụi tớ cắm trại bên rừng. Sam nhóm lửa trại, trăng lên cao và đom đóm bay lượn. Khi sao băng rơi, tớ ước một điều bí mật.",
            "Мы ночевали у леса. Сэм разжёг костёр, взошла луна и закружились светлячки. Когда упала звезда, я загадала желание.",
            "Acampamos en el bosque. Sam encendió una fogata, salió la luna y bailaron las luciérnagas. Cuando cayó una estrella, pedí un deseo secreto.",
        ],
        "stickers": ["Tent", "Campfire", "Owl", "Moon"],
        "paper": {"tape": ["#8CCB9A", "#FFE08A", "#C9B6E4"], "tag": "#8CCB9A"},
        "icon": ("Moon", "#3B4A8C"),
    },
    {
        "id": 9, "level": 10, "friend": "Tom", "voice": "m6",
        "setting": "a day at the farm",
        "background": st.farm_background,
        "title": ["A Day at the Farm", "Một ngày ở nông trại", "День на ферме", "Un día en la granja"],
        "goal": ["Pick a farm outfit for a busy day!", "Chọn đồ nông trại cho một ngày bận rộn!",
                 "Выбери наряд для дня на ферме!", "¡Elige un look de granja para un día ajetreado!"],
        "props": [
            prop("Sails", st.windmill_sails, (12.6, 4.4), 14, "ACTIVE", "STOP", "Stories/Sounds/Breeze"),
            prop("Tom", lambda: st.friend({"skin": "#FDE3D3", "hair": "#C0643C", "style": "short", "hat": "straw",
                                            "top": "#FFFFFF", "topPrint": "stripes", "printColor": "#F7A8C4",
                                            "bottom": "#4A6FB8", "overalls": "#4A6FB8", "shoes": "#6FBF73",
                                            "freckles": True}), (5.0, -8.0), 30, "FADE", "STOP"),
            prop("Cow", st.cow, (17.6, -8.0), 32, "ACTIVE", "STOP", "Stories/Sounds/Moo"),
            prop("Chick", st.chick_prop, (-10.4, -8.3), 46, "ACTIVE", "STOP", "Stories/Sounds/Tweet"),
            prop("Hen", st.hen, (-11.7, 0.9), 18, "ACTIVE", "ACTIVE", scale=0.0),
            prop("Sunflower", st.sunflower, (14.8, -8.3), 34, "FADE", "STOP"),
            prop("Tractor", st.tractor, (-19.0, -7.6), 42, "ACTIVE", "STOP"),
        ],
        "bubbles": [bubble(1, FRIEND_RIGHT, True), bubble(2, GIRL_LEFT, False), bubble(3, (9.2, 3.8), True)],
        "script": [
            ("START", "Sails", 0.0, True), ("ROTATE", "Sails", (0, 0, -90), 2.0),
            ("START", "Tom", 0.8), ("SAY", 1),
            ("START", "Cow", 0.0, True), ("MOVE", "Cow", (10.2, -8.0), 2.0, True),
            ("START", "Chick", 0.0, True), ("JUMP", "Chick", (-7.8, -8.3), 0.9),
            ("SAY", 2),
            ("START", "Hen", 0.0, True), ("SCALE", "Hen", (1, 1, 1), 0.4),
            ("START", "Sunflower", 0.8),
            ("START", "Tractor", 0.0, True), ("MOVE", "Tractor", (-13.0, -7.6), 1.8, True),
            ("SAY", 3), ("END", "Cow", 0.0),
            ("ROTATE", "Sails", (0, 0, -180), 1.5), ("DELAY", 0.5),
        ],
        "lines": [
            ["Good morning! Daisy the cow says hello.", "Chào buổi sáng! Cô bò Daisy chào cậu đó.",
             "Доброе утро! Корова Дейзи передаёт привет.", "¡Buenos días! La vaca Daisy te saluda."],
            ["The little chick is hopping after me!", "Chú gà con đang nhảy theo tớ kìa!", "Цыплёнок скачет за мной!",
             "¡El pollito me sigue dando saltitos!"],
            ["Hop on, let's drive the tractor home!", "Lên xe nào, lái máy cày về nhà thôi!",
             "Садись, поедем домой на тракторе!", "¡Sube, volvamos a casa en el tractor!"],
        ],
        "speakers": ["friend", "girl", "friend"],
        "diary": [
            "I spent the day on Tom's farm. We fed Daisy the cow, found eggs for the hen and rode the red tractor past the sunflowers.",
            "Tớ ở nông trại của Tom cả ngày. Tụi tớ cho cô bò Daisy ăn, nhặt trứng của cô gà mái và lái máy cày đỏ qua ruộng hướng dương.",
            "Весь день я провела на ферме у Тома. Мы кормили корову Дейзи, собирали яйца и катались на красном тракторе мимо подсолнухов.",
            "Pasé el día en la granja de Tom. Dimos de comer a la vaca Daisy, buscamos huevos y paseamos en tractor entre los girasoles.",
        ],
        "stickers": ["Cow", "Chick", "Sunflower", "Tractor"],
        "paper": {"tape": ["#FFE08A", "#A8E6CF", "#FF9A8B"], "tag": "#FFE08A"},
        "icon": ("Sunflower", "#BFE6F7"),
    },
    {
        "id": 10, "level": 11, "friend": "Nina", "voice": "Andrea",
        "setting": "a visit to the aquarium",
        "background": st.aquarium_background,
        "title": ["A Visit to the Aquarium", "Đi thăm thủy cung", "В океанариуме", "Visita al acuario"],
        "goal": ["Make a splash at the aquarium!", "Thật nổi bật khi đi thăm thủy cung nhé!",
                 "Удиви всех в океанариуме!", "¡Luce genial en el acuario!"],
        "props": [
            prop("Nina", lambda: st.friend({"skin": "#F1C7A5", "hair": "#3E3140", "style": "pigtails",
                                             "tie": "#FFE08A", "top": "#A8E6CF", "topPrint": "dots",
                                             "printColor": "#FFFFFF", "bottom": "#F48FB1", "skirt": True,
                                             "shoes": "#FFE08A", "hat": "bow", "hatColor": "#FFE08A"}),
                 (5.0, -8.0), 30, "FADE", "STOP"),
            prop("Fish", st.fish_school, (-18.0, 1.6), 18, "ACTIVE", "STOP"),
            prop("Octopus", st.octopus, (-11.8, -3.6), 20, "JIGGLE", "STOP"),
            prop("Jellyfish", st.jellyfish, (13.6, 3.6), 16, "FADE", "STOP"),
            prop("Turtle", st.turtle, (17.6, -1.2), 17, "ACTIVE", "STOP"),
            prop("Starfish", st.starfish, (-7.9, -3.5), 21, "ACTIVE", "STOP"),
            prop("Bubbles", st.bubbles, (-14.4, -2.4), 22, "ACTIVE", "ACTIVE", "Stories/Sounds/Bloop", scale=0.0),
        ],
        "bubbles": [bubble(1, FRIEND_RIGHT, True), bubble(2, GIRL_LEFT, False), bubble(3, (9.0, 4.2), True)],
        "script": [
            ("START", "Nina", 0.8), ("SAY", 1),
            ("START", "Fish", 0.0, True), ("MOVE", "Fish", (-10.2, 1.9), 2.0, True),
            ("START", "Octopus", 0.0, True), ("JUMP", "Octopus", (-11.0, -3.6), 0.8),
            ("SAY", 2), ("END", "Octopus", 0.0),
            ("START", "Jellyfish", 1.0, True), ("MOVE", "Jellyfish", (13.8, 5.4), 2.0),
            ("START", "Turtle", 0.0, True), ("MOVE", "Turtle", (11.0, -1.6), 1.8, True),
            ("START", "Starfish", 0.0, True), ("ROTATE", "Starfish", (0, 0, 144), 1.0),
            ("START", "Bubbles", 0.0, True), ("SCALE", "Bubbles", (1, 1, 1), 0.6),
            ("SAY", 3), ("DELAY", 0.6),
        ],
        "lines": [
            ["Look at the glass! The fish are waving.", "Nhìn tấm kính kìa! Đàn cá đang vẫy chào.",
             "Смотри на стекло! Рыбки машут нам.", "¡Mira el cristal! Los peces nos saludan."],
            ["The octopus is doing a little jump!", "Bạch tuộc đang nhún nhảy kìa!", "Осьминог подпрыгивает!",
             "¡El pulpo está dando saltitos!"],
            ["Bubbles everywhere! Best trip ever!", "Bong bóng khắp nơi! Chuyến đi tuyệt nhất!",
             "Всюду пузырьки! Лучшая поездка!", "¡Burbujas por todas partes! ¡Qué excursión!"],
        ],
        "speakers": ["friend", "girl", "friend"],
        "diary": [
            "Nina and I visited the big aquarium. A turtle swam by, a jellyfish glowed and a starfish spun round. I want to go back soon!",
            "Tớ và Nina đi thăm thủy cung thật lớn. Rùa biển bơi ngang qua, sứa phát sáng và sao biển xoay vòng. Tớ muốn quay lại sớm!",
            "Мы с Ниной ходили в большой океанариум. Мимо плыла черепаха, светилась медуза, кружилась морская звезда. Хочу туда снова!",
            "Nina y yo visitamos el gran acuario. Pasó una tortuga, brilló una medusa y giró una estrella de mar. ¡Quiero volver!",
        ],
        "stickers": ["Fish", "Octopus", "Turtle", "Starfish"],
        "paper": {"tape": ["#A0D8F1", "#C9B6E4", "#A8E6CF"], "tag": "#A0D8F1"},
        "icon": ("Fish", "#A0D8F1"),
    },
]

LINE_Y = [140, 102, 64, 26, -12, -50, -88, -126]

# The page's handwriting per language (DiaryPage::NARRATION_FONT) at the lines' size, and how
# much of a ruled line a line may fill (the page allows 245 canvas units; a little is kept spare).
NARRATION_FONT = {"en": "Dancing Script", "vi": "Andika", "ru": "Steve", "es": "Dancing Script"}
NARRATION_SIZE = 21
LINE_WIDTH = 236
_fonts = {}


def _measure(lang):
    if lang not in _fonts:
        try:
            path = subprocess.run(["fc-match", "-f", "%{file}", NARRATION_FONT[lang]], capture_output=True,
                                  text=True, check=True).stdout
            font = fontwidth.Font(path)
            _fonts[lang] = lambda s: font.width(s, NARRATION_SIZE)
        except (OSError, subprocess.CalledProcessError, KeyError, struct.error):
            _fonts[lang] = lambda s: len(s) * 13.0  # no font to measure: a wide letter each
    return _fonts[lang]


def wrap(text, lang):
    measure = _measure(lang)
    lines, cur = [], ""
    for word in text.split():
        if cur and measure(cur + " " + word) > LINE_WIDTH:
            lines.append(cur)
            cur = word
        else:
            cur = (cur + " " + word).strip()
    if cur:
        lines.append(cur)
    return lines

UNLOCK = {"type": "ParticleSystem", "id": "unlockEffect", "_duration": 1.0, "_looping": False, "_playOnAwake": False,
          "_startLifetime": {"min": 0.6, "max": 1.0}, "_startSpeed": {"min": 0.4, "max": 1.6},
          "_startSize": {"min": 0.5, "max": 1.1}, "_startRotation": {"min": 0, "max": 90}, "_maxParticles": 40,
          "_rateOverTime": 0, "_bursts": [{"_time": 0, "_count": 24}], "_shape": "Circle", "_shapeRadius": 3.5,
          "_sizeOverLifetime": {"keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}, {"time": 1, "value": 0}]},
          "_sprite": "art/effects/fx-sparkle", "_sortingOrder": 20}
HIGHLIGHT = dict(UNLOCK, id="highlightEffect", _startLifetime={"min": 0.5, "max": 0.9},
                 _bursts=[{"_time": 0, "_count": 10}], _shapeRadius=3.0)


# ---- the script --------------------------------------------------------------------------------------

def events(story):
    out = []
    for step in story["script"]:
        kind = step[0]
        ev = {"Target": None, "ScriptType": kind, "MovePos": [0, 0, 0], "IsJiggling": False, "Duration": 0.0,
              "IsInstant": False}
        if kind == "SAY":
            ev["ScriptType"] = "START"
            ev["Target"] = {"ref": "Bubble%d" % step[1]}
        elif kind == "DELAY":
            ev["Duration"] = float(step[1])
        elif kind in ("START", "END"):
            ev["Target"] = {"ref": step[1]}
            ev["Duration"] = float(step[2])
            ev["IsInstant"] = len(step) > 3 and step[3]
        else:
            ev["Target"] = {"ref": step[1]}
            pos = list(step[2]) + [0] * (3 - len(step[2]))
            ev["MovePos"] = [float(v) for v in pos]
            ev["Duration"] = float(step[3])
            ev["IsJiggling"] = kind == "MOVE" and len(step) > 4 and step[4]
            ev["IsInstant"] = False
        out.append(ev)
    return out


def final_state(story):
    """Where each prop is when the stage is photographed."""
    state = {p["name"]: {"pos": p["pos"], "scale": p["scale"], "rot": 0.0, "shown": False} for p in story["props"]}
    ends = {p["name"]: p["end"] for p in story["props"]}
    for step in story["script"]:
        kind = step[0]
        if kind in ("SAY", "DELAY"):
            continue
        s = state[step[1]]
        if kind == "START":
            s["shown"] = True
        elif kind == "END":
            s["shown"] = ends[step[1]] == "STOP"
            s["rot"] = 0.0 if ends[step[1]] == "STOP" else s["rot"]
        elif kind in ("MOVE", "JUMP"):
            s["pos"] = (step[2][0], step[2][1])
            s["rot"] = 0.0
        elif kind == "SCALE":
            s["scale"] = step[2][0]
        elif kind == "ROTATE":
            s["rot"] = step[2][2]
    return state


# ---- the story file ----------------------------------------------------------------------------------

def r3(v):
    return round(v, 3) + 0.0


def misc_children(story):
    sid = story["id"]
    out = []
    for p in story["props"]:
        comp = [{"type": "SpriteRenderer", "_sprite": "art/stories/%s/%s" % (ART(sid), p["name"]),
                 "_sortingOrder": p["order"]},
                {"type": "ScriptedItem", "_startType": p["start"], "_endType": p["end"], "_audioClip": p["sound"]}]
        tr = {"position": [r3(p["pos"][0]), r3(p["pos"][1]), 0]}
        if p["scale"] != 1.0:
            tr["scale"] = [p["scale"], p["scale"], 1]
        out.append({"name": p["name"], "id": p["name"], "layer": 8, "transform": tr, "components": comp})
    for b in story["bubbles"]:
        ex, ey = bubble_place(*b["pos"])
        sx = -BUBBLE_TAIL_TIP[0] if b["flipped"] else BUBBLE_TAIL_TIP[0]
        start = [r3(ex + BUBBLE_SCALE * sx), r3(ey + BUBBLE_SCALE * BUBBLE_TAIL_TIP[1]), -0.5]
        node = {"prefab": "prefabs/effects/ChatBoxWide", "name": "Bubble%d" % b["n"], "id": "Bubble%d" % b["n"],
                "layer": 8, "transform": {"position": [r3(ex), r3(ey), -0.5]},
                "overrides": {".": {"components": {"ChatBox": {
                    "_localizeType": "STORY", "_localizeId": b["n"], "_startPos": start,
                    "_endPos": [r3(ex), r3(ey), -0.5], "_scale": [BUBBLE_SCALE, BUBBLE_SCALE, 1]}}}}}
        if b["flipped"]:
            node["overrides"]["Tail"] = {"transform": {"position": [-BUBBLE_TAIL[0], BUBBLE_TAIL[1], 0]},
                                         "components": {"SpriteRenderer": {"_flipX": True}}}
        out.append(node)
    return out


def text_line(name, text, y, size=21, page="page"):
    return {"name": name, "layer": 10,
            "transform": {"type": "RectTransform", "pivot": [0, 0.5], "anchoredPosition": [-112, y],
                          "sizeDelta": [230, 36]},
            "components": [{"type": "Text", "_text": text, "_fontSize": size, "_color": "#4A3B52",
                            "_alignment": "MiddleLeft", "_horizontalOverflow": "Overflow", "_raycastTarget": False},
                           {"type": "FillText", "_page": {"ref": page}}]}


def story_file(story):
    sid = story["id"]
    holders = []
    for lang, text in zip(LANGS, story["diary"]):
        lines = wrap(text, lang)
        if len(lines) > len(LINE_Y):
            raise ValueError("story %d: the %s page has more lines than the page" % (sid, lang))
        holders.append({"name": lang.upper(), "id": lang, "layer": 10,
                        "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                      "sizeDelta": [0, 0]},
                        "children": [text_line("Line%d" % (i + 1), t, LINE_Y[i]) for i, t in enumerate(lines)]})
    data = {
        "type": "StoryData", "_camera": {"ref": "stageCam"}, "_misc": {"ref": "misc"}, "_flash": {"ref": "flash"},
        "_model": {"ref": "model"}, "_preview": {"ref": "preview"}, "_layerSwitch": {"ref": "stage"},
        "_diaryPages": [{"ref": "pageLeft"}, {"ref": "pageRight"}], "_scriptedEvent": events(story),
        "_wearableSets": wardrobe.sets_of(sid), "_unlockEffect": {"ref": "unlockEffect"},
        "_highlightEffect": {"ref": "highlightEffect"}, "_iconGoal": "art/stories/%s/IconGoal" % ART(sid),
        "_textGoal": story["goal"][0], "_textGoalData": list(story["goal"]),
    }
    return {
        "name": "Story%d" % sid,
        "components": [data],
        "children": [
            {"name": "StageCamera", "active": False, "layer": 8, "transform": {"position": [0, 0, -20]},
             "components": [{"type": "Camera", "id": "stageCam", "_orthographic": True, "_orthographicSize": 9,
                             "_depth": -10, "_clearFlags": "SolidColor", "_backgroundColor": "#FFF6E9",
                             "_cullingMask": 256, "_nearClipPlane": 0.3, "_farClipPlane": 60}]},
            {"name": "Stage", "id": "stage", "layer": 8, "children": [
                {"name": "Background", "layer": 8, "transform": {"position": [0, 0, 0.5]},
                 "components": [{"type": "SpriteRenderer", "_sprite": "art/stories/%s/Background" % ART(sid),
                                 "_sortingOrder": 10}]},
                {"name": "Model", "id": "model", "layer": 8,
                 "transform": {"position": [-3.0, -1.25, 0], "scale": [0.75, 0.75, 1]},
                 "components": [{"type": "SpriteRenderer", "_sprite": "art/effects/PhotoCard",
                                 "_material": "prefabs/effects/ScreenShotMaterial", "_sortingOrder": 40}],
                 "children": [{"name": "Shadow", "layer": 8, "transform": {"position": [0, -6.95, 0.1]},
                               "components": [{"type": "SpriteRenderer", "_sprite": "art/stories/Common/Shadow",
                                               "_sortingOrder": 39}]}]},
                {"name": "Misc", "id": "misc", "layer": 8, "children": misc_children(story)},
            ]},
            {"name": "FlashCanvas", "layer": 5, "transform": {"type": "RectTransform"},
             "components": [{"type": "Canvas", "_renderMode": "ScreenSpaceOverlay", "_sortingOrder": 90},
                            {"type": "CanvasScaler", "_uiScaleMode": "ScaleWithScreenSize",
                             "_referenceResolution": [1080, 1920], "_screenMatchMode": "MatchWidthOrHeight",
                             "_matchWidthOrHeight": 0.5}],
             "children": [{"name": "Flash", "layer": 5, "active": False,
                           "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [0, 0]},
                           "components": [{"type": "Image", "_color": "#FFFFFF", "_raycastTarget": False},
                                          {"type": "CanvasGroup", "id": "flash", "_alpha": 0, "_interactable": False,
                                           "_blocksRaycasts": False}]}]},
            {"prefab": "prefabs/diary/PageLeft", "name": "PageLeft", "id": "pageLeft",
             "transform": {"position": [-40, 0, 0]},
             "overrides": {"Paper": {"components": {"SpriteRenderer": {
                 "_sprite": "art/stories/%s/PageLeft" % ART(sid)}}}},
             "children": [
                 {"name": "Preview", "id": "preview", "layer": 10, "transform": {"position": [0, 5.0, -0.05]},
                  "components": [{"type": "SpriteRenderer", "_sprite": "art/stories/%s/Preview" % ART(sid),
                                  "_sortingOrder": 1}]},
                 {"name": "Canvas", "layer": 10,
                  "transform": {"type": "RectTransform", "position": [0, 0, -0.05], "scale": [0.05, 0.05, 1],
                                "sizeDelta": [280, 418]},
                  "components": [{"type": "Canvas", "_renderMode": "WorldSpace", "_sortingOrder": 2}],
                  "children": [{"name": "Title", "layer": 10,
                                "transform": {"type": "RectTransform", "anchoredPosition": [0, 20.0],
                                              "sizeDelta": [150, 26]},
                                "components": [{"type": "Text", "_text": story["title"][0], "_fontSize": 18,
                                                "_color": "#4A3B52", "_alignment": "MiddleCenter", "_bestFit": True,
                                                "_minSize": 10, "_raycastTarget": False},
                                               {"type": "StaticText", "_textData": "Stories/Titles/Story%d" % sid}]}]},
                 {"name": "UnlockEffect", "layer": 10, "transform": {"position": [0, 5.0, -0.2]},
                  "components": [copy.deepcopy(UNLOCK)]},
                 {"name": "HighlightEffect", "layer": 10, "transform": {"position": [0, 5.0, -0.2]},
                  "components": [copy.deepcopy(HIGHLIGHT)]},
             ]},
            {"name": "PageRight", "id": "pageRight", "layer": 10, "transform": {"position": [40, 0, 0]},
             "components": [{"type": "DiaryPage", "id": "page", "_camera": {"ref": "pageCam"},
                             "_canvas": {"ref": "pageCanvas"}, "_allText": [],
                             "_audioData": ["sounds/narration/%s/Diary_%s" % (VOICE(sid), l) for l in LANGS],
                             "_diaryTextDataHolder": [{"ref": l} for l in LANGS]}],
             "children": [
                 {"name": "PageCamera", "layer": 10, "transform": {"position": [0, 0, -20]},
                  "components": [{"type": "Camera", "id": "pageCam", "enabled": False, "_orthographic": True,
                                  "_orthographicSize": 10.45, "_clearFlags": "SolidColor",
                                  "_backgroundColor": "#00000000", "_cullingMask": 1024}]},
                 {"name": "Paper", "layer": 10,
                  "components": [{"type": "SpriteRenderer", "_sprite": "art/diary/PageRight"}]},
                 {"name": "Canvas", "layer": 10,
                  "transform": {"type": "RectTransform", "position": [0, 0, -0.05], "scale": [0.05, 0.05, 1],
                                "sizeDelta": [280, 418]},
                  "components": [{"type": "Canvas", "id": "pageCanvas", "_renderMode": "WorldSpace",
                                  "_sortingOrder": 2}],
                  "children": holders},
             ]},
        ],
    }


# ---- art of a story ----------------------------------------------------------------------------------

def place(x, y, scale=1.0, rot=0.0):
    return "translate(%.3f %.3f) rotate(%.3f) scale(%.3f)" % (x, y, rot, scale)


def preview(story, arts):
    """The stage where the script leaves it, at a quarter of its size; the doll's place left open."""
    state = final_state(story)
    d = Drawing(edge=0.0, line=0.0)
    inner = Drawing(edge=0.0, line=0.0)
    inner.group(story["background"](), "translate(0 0)")
    for p in sorted(story["props"], key=lambda p: p["order"]):
        s = state[p["name"]]
        if not s["shown"] or s["scale"] <= 0:
            continue
        inner.group(arts[p["name"]][0], place(s["pos"][0], s["pos"][1], s["scale"], s["rot"]))
    inner.raw('<rect x="-5.4" y="-6.1" width="4.8" height="9.5" rx="0.6" fill="none" stroke="#FFFFFF" '
              'stroke-width="0.2" stroke-dasharray="0.5 0.35"/>')
    inner.raw('<path d="%s" fill="#F48FB1" opacity="0.85"/>' % heart_path(-3.0, -1.1, 0.75))
    d.group(inner, "scale(0.25)")
    return d


def page_left(story, arts):
    p = story["paper"]
    d = Drawing(edge=0.18, line=0.08)
    d.fill(R(-7, -10.45, 14, 20.9, 0.25), CREAM)
    d.raw('<rect x="-7" y="-10.45" width="14" height="20.9" rx="0.25" fill="none" stroke="#E6D2BD" '
          'stroke-width="0.08"/>')
    d.fill(R(6.3, -10.4, 0.7, 20.8), PAPER_SHADE)
    d.fill(R(6.75, -10.4, 0.25, 20.8), "#F3DCC4")
    d.fill(R(-4.36, 2.09, 9, 5.5, 0.12), PLUM, 0.12)
    d.raw('<rect x="-4.5" y="2.25" width="9" height="5.5" rx="0.12" fill="#FFFFFF" stroke="#D9C6B3" '
          'stroke-width="0.06"/>')
    d.fill(R(-4, 2.75, 8, 4.5, 0.04), PAPER_SHADE)
    for (x, y, w, rot), col in zip(((-4.0, 7.65, 2.4, -28), (4.0, 7.65, 2.4, 24), (3.9, 2.35, 1.8, -30)), p["tape"]):
        d.fill(R(x - w / 2, y - 0.33, w, 0.65, 0.05, rot, (x, y)), col, 0.85)
    d.fill(R(-4.5, 0.08, 9.2, 1.6, 0.8), PLUM, 0.12)
    d.piece(R(-4.6, 0.2, 9.2, 1.6, 0.8), p["tag"])
    for x in (-3.95, 3.95):
        d.fill(C(x, 1.0, 0.16), WHITE, 0.9)
    d.line_("M-5.6 -1.6 L5.6 -1.6", "#F3DCC4", 0.07)
    d.line_("M-5.6 -9.3 L5.6 -9.3", "#F3DCC4", 0.07)
    spots = ((-3.6, -4.2), (3.6, -4.2), (-3.6, -8.4), (3.6, -8.4))
    for (x, y), name in zip(spots, story["stickers"]):
        art, box, pivot = arts[name]
        w, h = box[2] - box[0], box[3] - box[1]
        s = min(2.8 / w, 2.6 / h, 1.0)
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        d.group(art, "translate(%.3f %.3f) scale(%.3f) translate(%.3f %.3f)" % (x, y, s, -cx, -cy))
    return d


def icon_goal(story, arts):
    name, bg = story["icon"]
    d = Drawing(edge=0.1, line=0.04)
    d.piece(C(0, 0, 0.72), bg, stroke=outline(bg))
    d.fill(C(-0.25, 0.3, 0.18), WHITE, 0.5)
    art, box, pivot = arts[name]
    w, h = box[2] - box[0], box[3] - box[1]
    s = 0.95 / max(w, h)
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    d.group(art, "scale(%.3f) translate(%.3f %.3f)" % (s, -cx, -cy))
    return d


def generate(content, write_json):
    voices = []
    for story in STORIES:
        sid = story["id"]
        folder = os.path.join(content, "art/stories", ART(sid))
        write_svg(os.path.join(folder, "Background.svg"), story["background"](), (-16, -9, 16, 9), (0, 0))
        arts = {}
        for p in story["props"]:
            art, box, pivot = p["art"]()
            arts[p["name"]] = (art, box, pivot)
            write_svg(os.path.join(folder, p["name"] + ".svg"), art, box, pivot)
        write_svg(os.path.join(folder, "Preview.svg"), preview(story, arts), (-4, -2.25, 4, 2.25), (0, 0))
        write_svg(os.path.join(folder, "PageLeft.svg"), page_left(story, arts), (-7, -10.45, 7, 10.45), (0, 0))
        write_svg(os.path.join(folder, "IconGoal.svg"), icon_goal(story, arts), (-0.8, -0.8, 0.8, 0.8), (0, 0))
        write_json(os.path.join(content, "Stories", "Story%d.json" % sid), story_file(story))
        write_json(os.path.join(content, "Stories", "Titles", "Story%d.json" % sid),
                   {"type": "StaticTextSO", "TextData": list(story["title"])})
        voices.append("")
        voices.append("# Story%d, level %d: %s (%s %s)" % (sid, story["level"], story["setting"], story["friend"],
                                                          story["voice"]))
        voices.append("diary Stories/Story%d %s" % (sid, GIRL_VOICE))
        for n, (texts, who) in enumerate(zip(story["lines"], story["speakers"]), start=1):
            write_json(os.path.join(content, "BoxChatLocalizeData/Story", LINES(sid), "Story%02d.json" % n),
                       {"type": "LocalizeSO", "_listLocalizeInfo": [
                           {"TextData": t, "AudioData": "sounds/narration/%s/Line%02d_%s" % (VOICE(sid), n, l)}
                           for t, l in zip(texts, LANGS)]})
            path = "BoxChatLocalizeData/Story/%s/Story%02d" % (LINES(sid), n)
            voices.append("line %s %s" % (path, story["voice"] if who == "friend" else GIRL_VOICE))
    manifest = os.path.join(content, "..", "tools", "voices", "voices.txt")
    marker = "# --- stories 5 to 10 (written by tools/storygen) ---"
    with open(manifest, encoding="utf-8") as fh:
        text = fh.read()
    write_text(manifest, text.split("\n" + marker)[0].rstrip("\n") + "\n\n" + marker + "\n".join(voices) + "\n")


def folders(content):
    """The folders whose every file this generator writes."""
    return [os.path.join(content, "art/stories", ART(s["id"])) for s in STORIES]
