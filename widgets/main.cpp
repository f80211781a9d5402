// The program's entry: the bundle hands itself to the widget host.
#include "widgets/TessaroWidgets.h"

int main(int argc, char** argv) {
    return tessaro::TessaroWidgets::main(argc, argv);
}
