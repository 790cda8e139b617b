#pragma once
// A table of the texts a control shows of its own: an English text per id
// (the key of its translation in the word file) and the text the start-up's
// translation set in its place.

#include <QString>

#include <array>

namespace brevanto {

template <int N>
class TTekstTabel {
 public:
  explicit TTekstTabel(const char* const (&engels)[N]) : engels_(engels) {}

  bool Geldig(int id) const { return id >= 0 && id < N; }
  QString Engels(int id) const { return Geldig(id) ? QString::fromUtf8(engels_[id]) : QString(); }
  // The text set in the English one's place; empty when there is none.
  QString Eigen(int id) const { return Geldig(id) ? eigen_[id] : QString(); }
  // The text set in its place, else the English one.
  QString Tekst(int id) const { return Eigen(id).isEmpty() ? Engels(id) : Eigen(id); }
  void Zetten(int id, const QString& tekst) {
    if (Geldig(id))
      eigen_[id] = tekst;
  }

 private:
  const char* const (&engels_)[N];
  std::array<QString, N> eigen_;
};

}  // namespace brevanto
