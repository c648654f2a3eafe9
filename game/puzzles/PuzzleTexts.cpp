/*
 * Translates the puzzles' labels by matching the whole English text against a small fixed table.
 * PuzzleText reads the stored language on each call, turns it into a column of the table and scans
 * the rows for the text. It keeps nothing between calls, so a language change shows the next time
 * a label is drawn.
 */
#include "game/puzzles/PuzzleTexts.h"

#include <array>

#include "engine/Engine.h"
#include "game/puzzles/BombDefusalLock.h"
#include "game/puzzles/SafeCrackLock.h"

namespace game {

namespace {

struct Translation {
    // Both members only view string literals, which live as long as the program, so nothing here
    // owns or frees text.
    std::string_view english;
    std::array<std::string_view, 3> others;  // Russian, Portuguese, Turkish
};

// Matching is exact, down to case and spaces. The two help texts use the puzzles' own constants as
// keys, so an edit of the English still finds its row, but the translations beside it have to be
// updated by hand.
constexpr Translation kTexts[] = {
    {"Abort", {"Отмена", "Cancelar", "Vazgeç"}},
    {SafeCrackLock::kHelpText,
     {"Водите стетоскопом (проводите по правой части экрана) и крутите диск (проводите по левой "
      "части экрана), пока не найдёте место, где щелчок громче всего. Затем крутите диск влево "
      "или вправо, пока не услышите щелчок погромче, потом в другую сторону до следующего "
      "щелчка, и так до конца комбинации, пока сейф не откроется.",
      "Mova o estetoscópio (deslize no lado direito da tela) enquanto gira o disco (deslize no "
      "lado esquerdo da tela) até achar o ponto onde o clique soa mais alto. Depois gire o disco "
      "para a esquerda ou para a direita até ouvir um clique mais forte, então gire para o outro "
      "lado até ouvir outro clique, e assim por diante até completar a sequência e abrir o "
      "cofre.",
      "Kadranı çevirirken (ekranın sol tarafında kaydırın) stetoskopu gezdirin (ekranın sağ "
      "tarafında kaydırın) ve tıklamanın en yüksek duyulduğu yeri bulun. Sonra daha yüksek bir "
      "tık duyana kadar kadranı sola ya da sağa çevirin, ardından bir tık daha duyana kadar öbür "
      "yöne çevirin; şifre tamamlanıp kasa açılana kadar böyle devam edin."}},
    {BombDefusalLock::kHelpText,
     {"Нажмите на провод, чтобы перерезать его. Выберите верный цвет, чтобы обезвредить бомбу, "
      "и не перережьте \nне тот провод. Удерживайте среднюю кнопку мыши, чтобы повернуть бомбу "
      "и лучше разглядеть провода.",
      "Toque num fio para cortá-lo. Escolha a cor certa para desarmar a bomba e cuidado para não "
      "cortar \no fio errado. Segure o botão do meio do mouse para girar a bomba e ver melhor os "
      "fios.",
      "Kesmek için bir kabloya dokunun. Bombayı etkisiz hale getirmek için doğru rengi seçin ve "
      "\nyanlış kabloyu kesmemeye dikkat edin. Kabloları daha iyi görmek için farenin orta "
      "tuşunu basılı tutup bombayı döndürün."}},
};

}  // namespace

std::string PuzzleText(std::string_view english) {
    const int language = engine::Prefs::GetInt("NewLeng");
    // English and out-of-range values leave here, so slot below is always 0, 1 or 2.
    if (language < 1 || language > 4 || language == 2) return std::string(english);
    // Skips the number used by English: 1 gives 0, 3 gives 1, 4 gives 2.
    const size_t slot = language == 1 ? 0 : static_cast<size_t>(language - 2);
    for (const Translation& t : kTexts)
        if (t.english == english) return std::string(t.others[slot]);
    return std::string(english);
}

}  // namespace game
