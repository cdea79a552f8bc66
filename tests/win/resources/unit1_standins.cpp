// Stand-ins for the unit's exported symbols, with the definitions the program uses.
struct TForm1;
extern "C" {
TForm1* Form1 = nullptr;
void Unit1_Initialization(void) {}
void Unit1_Finalization(void) {}
}
