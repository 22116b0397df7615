"""The battle lines: ten sets for the player's doll and ten for the opponent, each in English,
Vietnamese, Russian and Spanish (the game's language order). A battle has the opponent speak set
n and the player set n + 1, so neighbouring sets read well one after the other. Both speakers
are girls; the Russian and Spanish lines agree with that.
"""

LANGUAGES = ["en", "vi", "ru", "es"]

PLAYER = [
    ["Ready to shine? Let's go!", "Sẵn sàng tỏa sáng chưa? Bắt đầu nào!", "Готова сиять? Поехали!",
     "¿Lista para brillar? ¡Vamos!"],
    ["This look is all me!", "Bộ này đúng chất mình luôn!", "Этот образ — это я!", "¡Este look es muy yo!"],
    ["I dressed with my whole heart.", "Mình đã phối đồ bằng cả trái tim.", "Я одевалась от всего сердца.",
     "Me vestí con todo el corazón."],
    ["Watch me walk. I've got this!", "Xem mình sải bước nhé, chắc chắn được mà!", "Смотри, как я иду. Всё получится!",
     "¡Mírame desfilar, esto es mío!"],
    ["Every piece tells a story.", "Mỗi món đồ đều kể một câu chuyện.", "Каждая вещь рассказывает историю.",
     "Cada prenda cuenta una historia."],
    ["Colours this bright can't lose!", "Màu sắc rực rỡ thế này sao mà thua được!",
     "С такими яркими красками не проигрывают!", "¡Con estos colores no se puede perder!"],
    ["I feel like a star today.", "Hôm nay mình thấy mình như một ngôi sao.", "Сегодня я чувствую себя звездой.",
     "Hoy me siento una estrella."],
    ["May the best outfit win!", "Bộ đồ đẹp nhất sẽ thắng nhé!", "Пусть победит лучший образ!",
     "¡Que gane el mejor look!"],
    ["Style is all about having fun!", "Phong cách là để vui mà!", "Стиль — это прежде всего удовольствие!",
     "¡La moda es para divertirse!"],
    ["Judges, take a good look!", "Ban giám khảo ơi, nhìn kỹ nhé!", "Жюри, смотрите внимательно!",
     "¡Jueces, miren bien!"],
]

BOT = [
    ["Hi! I hope you brought your best look.", "Chào nhé! Mong là bạn đã mang bộ đẹp nhất.",
     "Привет! Надеюсь, ты пришла в лучшем образе.", "¡Hola! Espero que traigas tu mejor look."],
    ["My outfit is ready for the spotlight.", "Bộ đồ của mình sẵn sàng lên sàn rồi.",
     "Мой наряд готов к свету софитов.", "Mi conjunto está listo para los focos."],
    ["Think you can beat this style?", "Nghĩ là bạn thắng được phong cách này à?",
     "Думаешь, сможешь переиграть такой стиль?", "¿Crees que puedes superar este estilo?"],
    ["I picked every piece with care.", "Mình chọn từng món kỹ lắm đấy.", "Я выбирала каждую вещь с душой.",
     "Elegí cada prenda con mucho cariño."],
    ["Let's make this a fun battle!", "Cùng đấu một trận thật vui nhé!", "Давай устроим весёлую битву!",
     "¡Hagamos una batalla divertida!"],
    ["The runway is calling my name.", "Sàn diễn đang gọi tên mình đó.", "Подиум уже зовёт меня.",
     "La pasarela me está llamando."],
    ["You look cute, but I'm sparkling today!", "Bạn dễ thương đấy, nhưng hôm nay mình lấp lánh hơn!",
     "Ты милая, но сегодня сверкаю я!", "¡Estás muy linda, pero hoy brillo yo!"],
    ["Good luck! This one is mine.", "Chúc may mắn! Lần này là của mình nhé.", "Удачи! Но эта победа моя.",
     "¡Suerte! Esta la gano yo."],
    ["I practised my pose all week.", "Mình đã tập tạo dáng cả tuần rồi.", "Я всю неделю репетировала позу.",
     "Llevo toda la semana ensayando mi pose."],
    ["Fashion is my favourite game!", "Thời trang là trò chơi yêu thích của mình!", "Мода — моя любимая игра!",
     "¡La moda es mi juego favorito!"],
]
