#pragma once
// Only a left press clicks, on every control, as on a push button: a right or middle press (or
// double press) on a list, a grid or a dropped list neither moves its current row nor chooses one.
// It still takes the focus, as any press does.

class QAbstractItemView;

// The view's rows answer the left button only.
void SoBotaoEsquerdoEscolhe(QAbstractItemView *vista);
