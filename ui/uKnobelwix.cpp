#include "uKnobelwix.h"

#include "Experiment.h"
#include "InformationText.h"
#include "MessageBoxes.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"
#include "ToolkitFree.h"
#include "uKnobelwixLayout.h"

TForm1* Form1 = nullptr;

// The stored layout holds every field of the form and gives the buttons its handlers; a layout
// that lacks one does not build.
static_assert(Form1Layout.Has("LblAnzahl", TLabel::kClass) &&
              Form1Layout.Has("EdtAnzahl", TEdit::kClass) &&
              Form1Layout.Has("PnlUeberschrift", TPanel::kClass) &&
              Form1Layout.Has("BitBtnLosGehts", TBitBtn::kClass) &&
              Form1Layout.Has("BitBtnSchliessen", TBitBtn::kClass) &&
              Form1Layout.Has("GrpBoxWasMacheIch", TGroupBox::kClass) &&
              Form1Layout.Has("BitBtnInformation", TBitBtn::kClass));
static_assert(Form1Layout.NamesHandler("BitBtnLosGehtsClick") &&
              Form1Layout.NamesHandler("BitBtnInformationClick") &&
              Form1Layout.NamesHandler("BitBtnSchliessenClick"));

TForm1::TForm1() : TForm(Form1Layout)
{
    Bind(LblAnzahl, "LblAnzahl");
    Bind(EdtAnzahl, "EdtAnzahl");
    Bind(PnlUeberschrift, "PnlUeberschrift");
    Bind(BitBtnLosGehts, "BitBtnLosGehts");
    Bind(BitBtnSchliessen, "BitBtnSchliessen");
    Bind(GrpBoxWasMacheIch, "GrpBoxWasMacheIch");
    Bind(BitBtnInformation, "BitBtnInformation");
    SetHandler("BitBtnLosGehtsClick", [this] { BitBtnLosGehtsClick(); });
    SetHandler("BitBtnInformationClick", [this] { BitBtnInformationClick(); });
    SetHandler("BitBtnSchliessenClick", [this] { BitBtnSchliessenClick(); });
}

void TForm1::BitBtnLosGehtsClick()
{
    // A count that does not convert throws before any box; the event loop reports it.
    const ExperimentOutcome outcome = RunExperiment(EdtAnzahl->Text());
    ShowMessageBox(Application->Title(), TMessageIcon::None, outcome.message);
}

void TForm1::BitBtnInformationClick()
{
    ShowMessageBox(kInformationCaption, TMessageIcon::Information, InformationText());
}

void TForm1::BitBtnSchliessenClick()
{
    Close();
}
