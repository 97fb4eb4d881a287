#include "view/MainView.h"

MainView::MainView(QWidget *parent)
    : QWidget(parent)
{
}

MainView::~MainView() = default;
