#pragma once

#include "TForm.h"

class TBitBtn;
class TEdit;
class TGroupBox;
class TLabel;
class TPanel;

// The main window: a heading, the count field and the three buttons.
class TForm1 : public TForm {
public:
    TLabel* LblAnzahl = nullptr;
    TEdit* EdtAnzahl = nullptr;
    TPanel* PnlUeberschrift = nullptr;
    TBitBtn* BitBtnLosGehts = nullptr;
    TBitBtn* BitBtnSchliessen = nullptr;
    TGroupBox* GrpBoxWasMacheIch = nullptr;
    TBitBtn* BitBtnInformation = nullptr;

    void BitBtnLosGehtsClick();
    void BitBtnInformationClick();
    void BitBtnSchliessenClick();

    TForm1();
};

// The one main window, created by the program entry.
extern TForm1* Form1;
