#ifndef UI_TRANSFORM_SIZE_TYPE_H
#define UI_TRANSFORM_SIZE_TYPE_H

// Content: the size follows the element's content every frame. Manual: the size its creator set.
enum class UiTransformSizeType
{
	Content = 0,
	Manual = 1
};

#endif
